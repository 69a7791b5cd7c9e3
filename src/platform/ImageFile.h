#pragma once

#include <QImage>
#include <QString>

// Saves a picture the way every file of the program is saved: encoded in memory, then written
// whole through FileReplacer (links followed, permissions kept, a read-only file refused).
class ImageFile {
public:
    // False, with the reason in problem, when the picture could not be encoded or written.
    static bool Save(const QImage& image, const QString& path, const char* format = "PNG",
                     QString* problem = nullptr);
};
