/*
 * Checks ImageFile::Save. Saving through a symbolic link writes the picture into the link's target
 * and leaves the link a link. A read-only target is refused with the text "the file is read-only",
 * and an empty image is refused without creating any file.
 */
#include "platform/ImageFile.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFileInfo>
#include <QTemporaryDir>
#include <filesystem>

namespace {

TEST(ImageFile, PicturesAreSavedWholeThroughLinksAndNotOverReadOnlyFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::filesystem::path folder = dir.path().toStdString();
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));

    // The link uses a relative name and points at a file that does not exist yet.
    std::filesystem::create_symlink("real.png", folder / "link.png");
    QString problem;
    ASSERT_TRUE(
        ImageFile::Save(image, QString::fromStdString((folder / "link.png").string()), "PNG", &problem))
        << problem.toStdString();
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.png"));
    const QImage back(QString::fromStdString((folder / "real.png").string()));
    ASSERT_EQ(back.size(), image.size());
    EXPECT_EQ(back.pixelColor(2, 1), QColor(10, 200, 30));

    // Only read permission remains, so the next save over this file must be refused.
    std::filesystem::permissions(folder / "real.png", std::filesystem::perms(0444));
    EXPECT_FALSE(
        ImageFile::Save(image, QString::fromStdString((folder / "real.png").string()), "PNG", &problem));
    EXPECT_EQ(problem, QStringLiteral("the file is read-only"));
    EXPECT_FALSE(ImageFile::Save(QImage(), dir.filePath(QStringLiteral("empty.png")), "PNG", &problem));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("empty.png"))));
}

}  // namespace
