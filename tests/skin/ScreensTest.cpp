// Writes every picture in both languages, and mock-ups of the main view and the mixer assembled from
// the pictures at their layout places, to <build>/screens/ so that a person can look at them.
#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>

#include "skin/EqPanelLayout.h"
#include "skin/MainLayout.h"
#include "skin/MixerLayout.h"
#include "skin/Skin.h"
#include "skin/SkinFonts.h"
#include "skin/TextTable.h"

namespace {

QString ScreensDir() {
    const QString dir = QStringLiteral(DSP_SCREENS_DIR) + "/skin";
    QDir().mkpath(dir);
    return dir;
}

void Put(QPainter& p, const QRect& r, int id, int language) {
    p.drawPixmap(r.topLeft(), Skin::Pixmap(id, language));
}

void Caption(QPainter& p, const QRect& r, const QString& text, int size = 12, bool bold = true) {
    p.setFont(SkinFonts::Font(size, bold));
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, text);
}

// A vertical fader at a position 0..1 from the top, drawn as the slider control draws it.
void PutFader(QPainter& p, const QRect& r, int channel, int active, int thumb, double fromTop, int margin) {
    Put(p, r, channel, 0);
    const QSize t = Skin::Size(thumb);
    const int travel = r.height() - 2 * margin - t.height();
    const int centre = r.y() + margin + t.height() / 2 + static_cast<int>(travel * fromTop);
    p.drawPixmap(QPoint(r.x(), centre), Skin::Pixmap(active, 0),
                 QRect(0, centre - r.y(), r.width(), r.bottom() - centre + 1));
    p.drawPixmap(QPoint(r.x() + (r.width() - t.width()) / 2, centre - t.height() / 2),
                 Skin::Pixmap(thumb, 0));
}

QImage MainMockup(int language) {
    QImage image(MainLayout::kSize, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.drawPixmap(0, 0, Skin::Pixmap(ByLanguage(IDB_MAIN_EN, IDB_MAIN_ZH, language), language));

    Put(p, MainLayout::Rect(MainSlot::SystemMenu), IDB_SYSTEM_MENU, language);
    Put(p, MainLayout::Rect(MainSlot::FileMenu), FaceId(IDB_FILE_MENU, kFaceHover), language);
    Put(p, MainLayout::Rect(MainSlot::Connect), ConnectBitmapBase(language, true) + 1, language);
    Put(p, MainLayout::Rect(MainSlot::MasterOn), FaceId(IDB_MASTER_ON, kFaceChecked), language);
    const QRect master = MainLayout::Rect(MainSlot::MasterFader);
    Put(p, master, IDB_MASTER_FADER, language);
    p.drawPixmap(master.topLeft(), Skin::Pixmap(IDB_MASTER_FADER_ACTIVE, 0),
                 QRect(0, 0, 70, master.height()));
    p.drawPixmap(master.topLeft() + QPoint(65, 1), Skin::Pixmap(IDB_MASTER_THUMB, 0));
    Caption(p, MainLayout::Rect(MainSlot::MasterEntry), "-18dB", 12, false);
    Caption(p, MainLayout::Rect(MainSlot::SourceSelector),
            TextTable::Text(TextId::ItemSourceOptical, language) + QStringLiteral("  \u25BE"), 12, false);
    Caption(p, MainLayout::Rect(MainSlot::NoiseGateSelector),
            TextTable::Text(TextId::ItemGateLevel3, language) + QStringLiteral("  \u25BE"), 12, false);
    Put(p, MainLayout::Rect(MainSlot::LayoutReset), IDB_LAYOUT_RESET, language);
    Put(p, MainLayout::Rect(MainSlot::Link), FaceId(IDB_LINK, kFaceChecked), language);
    Put(p, MainLayout::Rect(MainSlot::Mixer), IDB_MIXER, language);
    Put(p, MainLayout::Rect(MainSlot::Minimise), IDB_MINIMISE, language);
    Put(p, MainLayout::Rect(MainSlot::Close), FaceId(IDB_CLOSE, kFaceHover), language);

    const char* crossover[] = {"80Hz", "20000Hz"};
    Caption(p, MainLayout::Rect(MainSlot::HighPassFrequency), crossover[0], 12, false);
    Caption(p, MainLayout::Rect(MainSlot::LowPassFrequency), crossover[1], 12, false);
    for (MainSlot s : {MainSlot::HighPassType, MainSlot::LowPassType}) {
        Caption(p, MainLayout::Rect(s), TextTable::Text(TextId::ItemFamilyButterworth, language), 11, false);
    }
    for (MainSlot s : {MainSlot::HighPassSlope, MainSlot::LowPassSlope}) {
        Caption(p, MainLayout::Rect(s), TextTable::Text(TextId::ItemSlope24, language), 11, false);
    }
    // The default speaker layout: positions of codes 1, 7, 5, 11, 15, 18, 24; channel 0 current.
    const int shown[] = {0, 1, 4, 5, 8, 11, 13};
    for (int k : shown) {
        Put(p, MainLayout::PositionButton(k), FaceId(IDB_POSITION, k == 0 ? kFaceChecked : kFaceNormal),
            language);
        Caption(p, MainLayout::DelayEntry(k), k == 0 ? "1.250" : "0.000", 11, false);
    }
    Put(p, MainLayout::Rect(MainSlot::UnitCm), IDB_UNIT_CM, language);
    Put(p, MainLayout::Rect(MainSlot::UnitMs), FaceId(IDB_UNIT_MS, kFaceChecked), language);
    Put(p, MainLayout::Rect(MainSlot::UnitInch), IDB_UNIT_INCH, language);
    Caption(p, MainLayout::Rect(MainSlot::ProgramName), "Source1", 12, false);
    Caption(p, MainLayout::Rect(MainSlot::FileTitle), "live.dsps", 12, false);
    Put(p, MainLayout::Rect(MainSlot::EqReset), IDB_EQ_RESET, language);
    Put(p, MainLayout::Rect(MainSlot::EqBypass), IDB_EQ_BYPASS, language);

    // The graph: black plot with its logo (the graph control draws the rest).
    const QRect graph = MainLayout::Rect(MainSlot::Graph);
    const QRect plot = graph.adjusted(35, 10, -10, -20);
    p.save();
    p.setClipRect(plot);
    p.drawPixmap(plot.topLeft() + QPoint(280, 60), Skin::Pixmap(IDB_GRAPH_LOGO, 0));
    p.restore();

    // The EQ panel with a gentle curve on its faders.
    const QRect eq = MainLayout::Rect(MainSlot::EqPanel);
    p.drawPixmap(eq.topLeft(), Skin::Pixmap(ByLanguage(IDB_EQ31_EN, IDB_EQ31_ZH, language), language));
    const int centres[] = {20,   25,   32,   40,   50,   63,    80,    100,   125,  160,  200,
                           250,  315,  400,  500,  630,  800,   1000,  1250,  1600, 2000, 2500,
                           3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};
    for (int b = 0; b < EqPanelLayout::kBands; ++b) {
        const double gain = b == 4 ? 0.0 : 6.0 * std::sin(b / 4.0);
        const auto at = [&](BandSlot s) { return EqPanelLayout::Band(b, s).translated(eq.topLeft()); };
        p.setFont(SkinFonts::Font(11, false));
        p.setPen(b == 7 ? QColor(255, 0, 0) : QColor(200, 200, 200));
        p.drawText(at(BandSlot::Number), Qt::AlignCenter, QString::number(b + 1));
        Caption(p, at(BandSlot::Frequency), QString::number(centres[b]), centres[b] >= 10000 ? 9 : 10, false);
        Caption(p, at(BandSlot::Q), "1.414", 10, false);
        Caption(p, at(BandSlot::Gain), QString::number(gain, 'f', 1), 10, false);
        PutFader(p, at(BandSlot::Fader), IDB_EQ_FADER, IDB_EQ_FADER_ACTIVE,
                 b == 7 ? IDB_EQ_THUMB_ACTIVE : IDB_EQ_THUMB, (20.0 - gain) / 40.0,
                 EqPanelLayout::FaderMargins().top());
        Put(p, at(BandSlot::Bypass), FaceId(IDB_BAND_BYPASS, b == 4 ? kFaceChecked : kFaceNormal), language);
    }

    for (int c = 0; c < MainLayout::kStrips; ++c) {
        Put(p, MainLayout::CurveToggle(c),
            FaceId(IDB_CURVE_TOGGLE, c == 0 || c == 3 ? kFaceChecked : kFaceNormal), language);
        Caption(p, MainLayout::CurveToggle(c), QString::number(c + 1), 12);
        const QRect header = MainLayout::StripPart(c, StripSlot::Header);
        Put(p, header, FaceId(IDB_STRIP_HEADER, c == 0 ? kFaceChecked : kFaceNormal), language);
        Caption(p, header, QString("CH%1").arg(c + 1), 12);
        PutFader(p, MainLayout::StripPart(c, StripSlot::Fader), IDB_STRIP_FADER, IDB_STRIP_FADER_ACTIVE,
                 IDB_STRIP_THUMB, c * 0.12, MainLayout::kStripFaderMargin);
        Caption(p, MainLayout::StripPart(c, StripSlot::GainEntry), QString("%1dB").arg(-c * 7), 12, false);
        Put(p, MainLayout::StripPart(c, StripSlot::OnOff),
            FaceId(IDB_STRIP_ON, c == 2 ? kFaceNormal : kFaceChecked), language);
        Put(p, MainLayout::StripPart(c, StripSlot::Polarity),
            FaceId(IDB_STRIP_POL, c == 1 ? kFaceChecked : kFaceNormal), language);
        const QRect type = MainLayout::StripPart(c, StripSlot::SpeakerType);
        Put(p, type, FaceId(IDB_SPEAKER_TYPE, c == 6 ? kFaceHover : kFaceNormal), language);
        const int codes[] = {1, 7, 5, 11, 15, 18, 24};
        Caption(p, type, TextTable::SpeakerTypeName(codes[c], language), 12);
    }
    return image;
}

QImage MixerMockup(int language) {
    QImage image(MixerLayout::kSize, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.drawPixmap(0, 0, Skin::Pixmap(ByLanguage(IDB_MIXER_EN, IDB_MIXER_ZH, language), language));
    Put(p, MixerLayout::Close(), IDB_MIXER_CLOSE, language);
    for (int c = 0; c < MixerLayout::kColumns; ++c) {
        for (int r = 0; r < MixerLayout::kRows; ++r) {
            const int level = (c + r) % 3 == 0 ? 100 : (c == 6 && r < 2 ? 50 : 0);
            const QRect f = MixerLayout::Fader(c, r);
            const int channel = c == 6 ? IDB_MIX_WIDE_FADER : IDB_MIX_FADER;
            const int active = c == 6 ? IDB_MIX_WIDE_FADER_ACTIVE : IDB_MIX_FADER_ACTIVE;
            Put(p, f, channel, language);
            const int travel = f.width() - Skin::Size(IDB_MIX_THUMB).width();
            const int centre = f.x() + 6 + travel * level / 100;
            p.drawPixmap(f.topLeft(), Skin::Pixmap(active, 0), QRect(0, 0, centre - f.x(), f.height()));
            p.drawPixmap(QPoint(centre - 6, f.y() + 1), Skin::Pixmap(IDB_MIX_THUMB, 0));
            Caption(p, MixerLayout::Entry(c, r), QString::number(level), 12, false);
        }
    }
    return image;
}

TEST(Screens, WritesEveryPictureAndTheMockups) {
    const QString dir = ScreensDir();
    int written = 0;
    for (int id : Skin::Ids()) {
        const int languages = Skin::IsLanguageBound(id) ? 1 : 2;
        for (int language = 0; language < languages; ++language) {
            const QString suffix = Skin::IsLanguageBound(id) ? QString() : (language == 1 ? "_zh" : "_en");
            const QString path = QString("%1/%2%3.png").arg(dir).arg(id).arg(suffix);
            ASSERT_TRUE(Skin::Image(id, language).save(path)) << path.toStdString();
            ++written;
        }
    }
    EXPECT_GT(written, 300);
    for (int language : {kLangEnglish, kLangChinese}) {
        const QString suffix = language == 1 ? "_zh" : "_en";
        EXPECT_TRUE(MainMockup(language).save(dir + "/mockup_main" + suffix + ".png"));
        EXPECT_TRUE(MixerMockup(language).save(dir + "/mockup_mixer" + suffix + ".png"));
    }
}

}  // namespace
