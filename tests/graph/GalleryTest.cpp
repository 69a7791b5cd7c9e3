// The gallery writes every control and the graph in both languages into <build>/screens/gallery,
// where a person looks at them, and leaves the process-wide state as it found it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>

#include "graph/Gallery.h"
#include "model/DataDefine.h"
#include "model/KTV_Data.h"
#include "model/LinkGroupTable.h"

// Write must leave the language, the online flag and the link group table exactly as they were set
// before it runs. The checks after Write compare against these values.
TEST(Gallery, WritesEveryControlAndTheGraphInBothLanguages) {
    ResetModelGlobals();
    const CKTV_Data document;  // the records the link group table points at
    g_nLanguage = kLangChinese;
    g_nOnline = 1;
    const QString folder = QCoreApplication::applicationDirPath() + "/../screens/gallery";
    // The folder is emptied first, so every file checked below must have been written by this run.
    QDir(folder).removeRecursively();

    QString error;
    const QStringList files = Gallery::Write(folder, &error);

    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    for (const char* lang : {"en", "zh"}) {
        for (const char* name :
             {"XPButton-polarity-checked-hover", "BitButton-slot-pressed", "BtnPng-position-checked",
              "xSkinButton-close-hover", "ComBoxBtn-open", "NumEdit-frequency-focus",
              "BitmapSlider-eq-band-dragging", "FontStatic-normal", "CTransparentStatic-normal",
              "SxGroupBox-normal", "SLamp-mid-with-peak", "GradientProgressCtrl-part", "MyProgressCtrl-part",
              "CFStatic-blank", "CFStatic-band-hot", "sheet-buttons", "sheet-entries", "sheet-statics",
              "sheet-graph"}) {
            const QString file = QDir(folder).filePath(QString("%1/%2.png").arg(lang, name));
            EXPECT_TRUE(files.contains(file)) << file.toStdString();
            EXPECT_FALSE(QImage(file).isNull()) << file.toStdString();
        }
    }
    // The shot of the hot band is 16 pixels wider and taller than the graph's own 1049 × 262.
    EXPECT_EQ(QImage(QDir(folder).filePath("en/CFStatic-band-hot.png")).size(), QSize(1049 + 16, 262 + 16));
    EXPECT_EQ(g_nLanguage.load(), kLangChinese);
    EXPECT_EQ(g_nOnline.load(), 1);
    // The link group table must still point at this document's output 3 after Write has run.
    EXPECT_EQ(LinkGroups().GetOutput(3), &const_cast<CKTV_Data&>(document).GetOutput(3));
    // Resetting again keeps later tests from inheriting the Chinese language or the online flag.
    ResetModelGlobals();
}
