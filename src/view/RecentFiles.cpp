/*
 * Keeps the recent-file list as settings keys "file1" to "file8" in the "RecentFiles" group. Each
 * change reads the whole list, edits it and rewrites every slot, removing keys beyond the list's
 * length.
 */
#include "view/RecentFiles.h"

#include <QFileInfo>

#include "platform/SettingsStore.h"

namespace {

const QString kGroup = QStringLiteral("RecentFiles");

QString Key(int index) {
    // Keys are numbered from 1: index 0 gives "file1".
    return QStringLiteral("file%1").arg(index + 1);
}

}  // namespace

QStringList RecentFiles::List() const {
    const SettingsStore store(kGroup);
    QStringList files;
    for (int i = 0; i < kMaxFiles; ++i) {
        const QString file = store.Read(Key(i));
        // Empty slots and repeated paths are skipped, so the list has no duplicates even if the
        // settings do.
        if (!file.isEmpty() && !files.contains(file)) {
            files << file;
        }
    }
    return files;
}

void RecentFiles::Add(const QString& path) {
    // Stored as an absolute path, so two spellings of one file become one entry.
    const QString file = QFileInfo(path).absoluteFilePath();
    QStringList files = List();
    files.removeAll(file);
    files.prepend(file);
    Store(files);
}

void RecentFiles::Remove(const QString& path) {
    QStringList files = List();
    files.removeAll(QFileInfo(path).absoluteFilePath());
    // Removes the given text as well as its absolute form, so an entry stored in either form is
    // dropped.
    files.removeAll(path);
    Store(files);
}

void RecentFiles::Store(const QStringList& files) {
    SettingsStore store(kGroup);
    for (int i = 0; i < kMaxFiles; ++i) {
        // Only the first kMaxFiles entries are written. A ninth file after Add is dropped, and
        // freed slots are removed.
        if (i < files.size()) {
            store.Write(Key(i), files[i]);
        } else {
            store.Remove(Key(i));
        }
    }
}
