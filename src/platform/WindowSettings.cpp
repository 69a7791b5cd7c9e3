/*
 * Keeps the window's scale, position and last folder as text in the Window group. Each accessor
 * opens a new SettingsStore. The readers turn stored text back into numbers and give nothing when
 * the text does not parse.
 */
#include "platform/WindowSettings.h"

#include <QStringList>

#include "platform/PlatformIds.h"
#include "platform/SettingsStore.h"

namespace {

SettingsStore Store() {
    return SettingsStore(QString::fromLatin1(kWindowSettingsGroup));
}

std::optional<int> ReadInt(const QString& text) {
    bool ok = false;
    // Surrounding spaces are allowed: " 125 " reads as 125, while "12a" fails.
    const int value = text.trimmed().toInt(&ok);  // QString::toInt reads C-locale digits only
    return ok ? std::optional<int>(value) : std::nullopt;
}

}  // namespace

std::optional<int> WindowSettings::ScalePercent() {
    return ReadInt(Store().Read(QString::fromLatin1(kScaleValue)));
}

bool WindowSettings::SetScalePercent(int percent) {
    return Store().Write(QString::fromLatin1(kScaleValue), QString::number(percent));
}

std::optional<QPoint> WindowSettings::Position() {
    // Stored as "x,y", so "-20,40" gives QPoint(-20, 40). A missing value reads as an empty
    // string, which splits into one part and gives nothing.
    const QStringList parts = Store().Read(QString::fromLatin1(kPositionValue)).split(QLatin1Char(','));
    if (parts.size() != 2) {
        return std::nullopt;
    }
    const std::optional<int> x = ReadInt(parts[0]);
    const std::optional<int> y = ReadInt(parts[1]);
    if (!x || !y) {
        return std::nullopt;
    }
    return QPoint(*x, *y);
}

bool WindowSettings::SetPosition(QPoint corner) {
    return Store().Write(QString::fromLatin1(kPositionValue),
                         QString::number(corner.x()) + QLatin1Char(',') + QString::number(corner.y()));
}

QString WindowSettings::LastFolder() {
    return Store().Read(QString::fromLatin1(kLastFolderValue));
}

bool WindowSettings::SetLastFolder(const QString& folder) {
    return Store().Write(QString::fromLatin1(kLastFolderValue), folder);
}
