/*
 * Finds the README user guide, first in the installed documentation folder next to the
 * executable's tree and then in the source tree named at build time, and opens the first one found
 * with the desktop's handler.
 */
#include "shell/UserGuide.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

QStringList UserGuide::Candidates() {
    const QDir programs(QCoreApplication::applicationDirPath());
    // cleanPath removes the "..": an executable in /usr/bin gives
    // /usr/share/doc/dsp-tuner/README.md.
    return {
        QDir::cleanPath(programs.filePath(QStringLiteral("../share/doc/dsp-tuner/README.md"))),
        QStringLiteral(DSP_SOURCE_DIR "/README.md"),
    };
}

QString UserGuide::Find() {
    for (const QString& path : Candidates()) {
        if (QFileInfo(path).isFile()) {
            return path;
        }
    }
    return {};
}

bool UserGuide::Open() {
    const QString path = Find();
    // False both when no guide is found and when the desktop cannot open it.
    return !path.isEmpty() && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
