/*
 * Encodes the picture into an in-memory buffer in the given format. Only if that succeeds are the
 * bytes written in one call through FileReplacer, and either failure is reported as text in
 * problem when problem is given.
 */
#include "platform/ImageFile.h"

#include <QBuffer>
#include <QByteArray>
#include <span>

#include "model/FileReplacer.h"

bool ImageFile::Save(const QImage& image, const QString& path, const char* format, QString* problem) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, format)) {
        if (problem != nullptr) {
            *problem = QStringLiteral("the picture could not be encoded");
        }
        return false;
    }
    const FileReplacer::Outcome outcome = FileReplacer::Write(
        path.toStdString(),
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                      static_cast<std::size_t>(bytes.size())));
    if (!outcome.Ok() && problem != nullptr) {
        *problem = QString::fromStdString(outcome.Describe());
    }
    return outcome.Ok();
}
