#pragma once

#include <QLoggingCategory>
#include <memory>
#include <vector>

#include "model/Log.h"

// Hands the lines of the layers below the window to Qt's logging, each to a category of the same
// name ("dsp.link"), so QT_LOGGING_RULES switches them like the window's own. All start silent.
class QtLogSink final : public LogSink {
public:
    QtLogSink();

    bool Enabled(const LogCategory& category, LogLevel level) const override;
    void Write(const LogCategory& category, LogLevel level, std::string_view text) override;

private:
    const QLoggingCategory* Find(const LogCategory& category) const;

    std::vector<std::unique_ptr<QLoggingCategory>> categories_;
};
