#include "shell/WindowPlacement.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "platform/WindowSettings.h"

namespace {

bool PlatformPlacesWindows() {
    return !QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
}

// A window whose top strip shows on some screen over a good width can be reached and dragged
// back; anything else was left by a screen that has gone.
bool Reachable(const QRect& frame) {
    constexpr int kGrabStrip = 40;
    constexpr int kGrabWidth = 200;
    const QRect strip(frame.topLeft(), QSize(frame.width(), kGrabStrip));
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect shown = screen->availableGeometry().intersected(strip);
        if (shown.height() == kGrabStrip && shown.width() >= std::min(frame.width(), kGrabWidth)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool WindowPlacement::Restore(QWidget& window) {
    if (!PlatformPlacesWindows()) {
        return false;
    }
    const std::optional<QPoint> corner = WindowSettings::Position();
    if (!corner || !Reachable(QRect(*corner, window.size()))) {
        return false;
    }
    window.move(*corner);
    return true;
}

void WindowPlacement::Remember(const QWidget& window) {
    if (PlatformPlacesWindows()) {
        WindowSettings::SetPosition(window.pos());
    }
}
