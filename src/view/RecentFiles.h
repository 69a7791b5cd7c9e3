#pragma once

#include <QString>
#include <QStringList>

// The tuning files opened or saved last, newest first, kept in the program's settings so that the
// list survives a restart and is shared by running copies.
class RecentFiles {
public:
    static constexpr int kMaxFiles = 8;

    QStringList List() const;
    // Puts the file first (once), dropping the oldest beyond kMaxFiles.
    void Add(const QString& path);
    void Remove(const QString& path);

private:
    void Store(const QStringList& files);
};
