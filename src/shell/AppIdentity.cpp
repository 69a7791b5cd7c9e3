/*
 * Registers the desktop file name, an icon built from the resource's PNG sizes, and the
 * DSP_VERSION build macro as the application version.
 */
#include "shell/AppIdentity.h"

#include <QApplication>
#include <QGuiApplication>

QString AppIdentity::DesktopFileName() {
    return QStringLiteral("io.github.dsptuner.DspTune");
}

QIcon AppIdentity::Icon() {
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        // Each size is added with its own file, so the platform can pick the closest one.
        icon.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

void AppIdentity::Apply() {
    QGuiApplication::setDesktopFileName(DesktopFileName());
    QApplication::setWindowIcon(Icon());
    QApplication::setApplicationVersion(QStringLiteral(DSP_VERSION));
}
