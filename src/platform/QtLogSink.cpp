/*
 * Bridges the core LogSink interface to Qt logging. The constructor creates one QLoggingCategory
 * per entry of kCoreLogCategories, and Enabled and Write find the matching one by name, so
 * QT_LOGGING_RULES governs core lines too. A category missing from the table reports disabled, and
 * its lines are dropped.
 */
#include "platform/QtLogSink.h"

#include <QDebug>
#include <QString>
#include <cstring>

QtLogSink::QtLogSink() {
    for (const LogCategory& category : kCoreLogCategories) {
        // QtCriticalMsg as the threshold leaves debug, info and warning off until a logging rule
        // enables them.
        categories_.push_back(std::make_unique<QLoggingCategory>(category.name, QtCriticalMsg));
    }
}

const QLoggingCategory* QtLogSink::Find(const LogCategory& category) const {
    for (const auto& qt : categories_) {
        if (std::strcmp(qt->categoryName(), category.name) == 0) {
            return qt.get();
        }
    }
    return nullptr;
}

bool QtLogSink::Enabled(const LogCategory& category, LogLevel level) const {
    const QLoggingCategory* qt = Find(category);
    if (qt == nullptr) {
        return false;
    }
    switch (level) {
        case LogLevel::kDebug:
            return qt->isDebugEnabled();
        case LogLevel::kInfo:
            return qt->isInfoEnabled();
        case LogLevel::kWarning:
            return qt->isWarningEnabled();
    }
    return false;
}

void QtLogSink::Write(const LogCategory& category, LogLevel level, std::string_view text) {
    const QLoggingCategory* qt = Find(category);
    if (qt == nullptr) {
        return;
    }
    const QString line = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // No file, line or function is recorded; the category name is passed so message handlers see
    // the core's name.
    QMessageLogger logger(nullptr, 0, nullptr, qt->categoryName());
    switch (level) {
        case LogLevel::kDebug:
            // noquote keeps the text from being wrapped in quotes and escaped.
            logger.debug(*qt).noquote() << line;
            break;
        case LogLevel::kInfo:
            logger.info(*qt).noquote() << line;
            break;
        case LogLevel::kWarning:
            logger.warning(*qt).noquote() << line;
            break;
    }
}
