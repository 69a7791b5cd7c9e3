// Writes every picture in both languages, and mock-ups of the main view and the mixer assembled from
// the pictures at their layout places, to <build>/screens/ so that a person can look at them.
#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>

#include "skin/DialogLayout.h"
#include "skin/EqPanelLayout.h"
#include "skin/MainLayout.h"
#include "skin/MixerLayout.h"
#include "skin/Skin.h"
#include "skin/SkinFonts.h"
#include "skin/TextTable.h"

namespace {

// Builds the output folder from the DSP_SCREENS_DIR macro plus "/skin" and creates it with any
// missing parents. The result of mkpath is not checked, so a folder that cannot be made shows up
// later as a failed save that names the path.
QString ScreensDir() {
    const QString dir = QStringLiteral(DSP_SCREENS_DIR) + "/skin";
    QDir().mkpath(dir);
    return dir;
}

// Draws the picture at the rectangle's top-left at the picture's own size. The rectangle's width
// and height are ignored, so a picture larger than its layout place spills past it rather than
// being scaled or cut.
void Put(QPainter& p, const QRect& r, int id, int language) {
    p.drawPixmap(r.topLeft(), Skin::Pixmap(id, language));
}

// Sets the font and a white pen and leaves them set on the painter, so any later drawText that
// does not go through Caption inherits them unless it sets its own. The text is centred both ways
// inside r.
void Caption(QPainter& p, const QRect& r, const QString& text, int size = 12, bool bold = true) {
    p.setFont(SkinFonts::Font(size, bold));
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, text);
}

// A vertical fader at a position 0..1 from the top, drawn as the slider control draws it.
void PutFader(QPainter& p, const QRect& r, int channel, int active, int thumb, double fromTop, int margin) {
    // The empty channel goes down first, so that the fill and the thumb cover it.
    Put(p, r, channel, 0);
    const QSize t = Skin::Size(thumb);
    // The thumb centre starts margin plus half the thumb height below the top and moves over
    // travel pixels. For a 128-high rect, a 10-high thumb and a margin of 4, travel is 128 - 8 -
    // 10 = 110, and fromTop 0.5 puts the centre 4 + 5 + 55 = 64 rows down. The fraction is
    // truncated toward zero.
    const int travel = r.height() - 2 * margin - t.height();
    const int centre = r.y() + margin + t.height() / 2 + static_cast<int>(travel * fromTop);
    // The active picture is copied only from the centre row to r.bottom(). Because QRect::bottom()
    // is y + height - 1, the + 1 takes in the last row, so with the centre at row 64 of 128 the
    // lower 64 rows show as filled.
    p.drawPixmap(QPoint(r.x(), centre), Skin::Pixmap(active, 0),
                 QRect(0, centre - r.y(), r.width(), r.bottom() - centre + 1));
    // The thumb is centred across the channel, (24 - 22) / 2 = 1 pixel in for the EQ pictures, and
    // drawn half its height above the centre, so its middle sits on the fill edge.
    p.drawPixmap(QPoint(r.x() + (r.width() - t.width()) / 2, centre - t.height() / 2),
                 Skin::Pixmap(thumb, 0));
}

// Paints the main window in one fixed example state: the language's background first, then every
// face and caption at its MainLayout place, so anything drawn later covers what was drawn earlier.
QImage MainMockup(int language) {
    QImage image(MainLayout::kSize, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.drawPixmap(0, 0, Skin::Pixmap(ByLanguage(IDB_MAIN_EN, IDB_MAIN_ZH, language), language));

    Put(p, MainLayout::Rect(MainSlot::SystemMenu), IDB_SYSTEM_MENU, language);
    Put(p, MainLayout::Rect(MainSlot::FileMenu), FaceId(IDB_FILE_MENU, kFaceHover), language);
    // ConnectBitmapBase gives the first id of a connect pair, and + 1 takes the other picture of
    // the online pair. SkinTest checks that the two pictures differ.
    Put(p, MainLayout::Rect(MainSlot::Connect), ConnectBitmapBase(language, true) + 1, language);
    Put(p, MainLayout::Rect(MainSlot::MasterOn), FaceId(IDB_MASTER_ON, kFaceChecked), language);
    const QRect master = MainLayout::Rect(MainSlot::MasterFader);
    Put(p, master, IDB_MASTER_FADER, language);
    // The master fill is copied 70 pixels wide from the left. The 10-wide thumb drawn 65 pixels in
    // spans columns 65 to 74, so its middle at 70 meets the end of the fill. The one-pixel drop
    // centres the 18-high thumb in the 20-high channel.
    p.drawPixmap(master.topLeft(), Skin::Pixmap(IDB_MASTER_FADER_ACTIVE, 0),
                 QRect(0, 0, 70, master.height()));
    p.drawPixmap(master.topLeft() + QPoint(65, 1), Skin::Pixmap(IDB_MASTER_THUMB, 0));
    Caption(p, MainLayout::Rect(MainSlot::MasterEntry), "-18dB", 12, false);
    // The small down-pointing triangle appended to the text makes these captions read as drop-down
    // selectors.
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
    // Both filter-type places and both slope places show the same item, in a smaller 11-point font
    // than the frequencies.
    for (MainSlot s : {MainSlot::HighPassType, MainSlot::LowPassType}) {
        Caption(p, MainLayout::Rect(s), TextTable::Text(TextId::ItemFamilyButterworth, language), 11, false);
    }
    for (MainSlot s : {MainSlot::HighPassSlope, MainSlot::LowPassSlope}) {
        Caption(p, MainLayout::Rect(s), TextTable::Text(TextId::ItemSlope24, language), 11, false);
    }
    // The default speaker layout: positions of codes 1, 7, 5, 11, 15, 18, 24; channel 0 current.
    const int shown[] = {0, 1, 4, 5, 8, 11, 13};
    for (int k : shown) {
        // Only index 0 is drawn checked and given a delay of 1.250; the other six show 0.000.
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
    // The plot sits 35 pixels in from the graph's left edge, 10 from its top and right edges, and
    // 20 from its bottom edge.
    const QRect plot = graph.adjusted(35, 10, -10, -20);
    // The clip is saved and restored around the logo. The 567x198 logo, drawn 280 and 60 pixels
    // into the plot, is therefore cut at the plot's edges without clipping anything painted
    // afterwards.
    p.save();
    p.setClipRect(plot);
    p.drawPixmap(plot.topLeft() + QPoint(280, 60), Skin::Pixmap(IDB_GRAPH_LOGO, 0));
    p.restore();

    // The EQ panel with a gentle curve on its faders.
    const QRect eq = MainLayout::Rect(MainSlot::EqPanel);
    p.drawPixmap(eq.topLeft(), Skin::Pixmap(ByLanguage(IDB_EQ31_EN, IDB_EQ31_ZH, language), language));
    // The 31 centre frequencies are read by band index, so kBands must not exceed 31.
    const int centres[] = {20,   25,   32,   40,   50,   63,    80,    100,   125,  160,  200,
                           250,  315,  400,  500,  630,  800,   1000,  1250,  1600, 2000, 2500,
                           3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};
    for (int b = 0; b < EqPanelLayout::kBands; ++b) {
        // Gains follow 6 sin(b / 4) dB; for example, band 2 gets 6 sin(0.5) ≈ 2.9. Band 4 is the
        // exception: it is set to 0 and is also the band drawn bypassed.
        const double gain = b == 4 ? 0.0 : 6.0 * std::sin(b / 4.0);
        // Band rectangles are relative to the panel, so each one is moved by the panel's top-left.
        const auto at = [&](BandSlot s) { return EqPanelLayout::Band(b, s).translated(eq.topLeft()); };
        // The band number is drawn directly rather than through Caption so it can take its own
        // pen. Band 7 is red, matching its active thumb; the other numbers are light grey.
        p.setFont(SkinFonts::Font(11, false));
        p.setPen(b == 7 ? QColor(255, 0, 0) : QColor(200, 200, 200));
        p.drawText(at(BandSlot::Number), Qt::AlignCenter, QString::number(b + 1));
        // Five-digit frequencies drop to a 9-point font so they fit the same place as shorter
        // ones.
        Caption(p, at(BandSlot::Frequency), QString::number(centres[b]), centres[b] >= 10000 ? 9 : 10, false);
        Caption(p, at(BandSlot::Q), "1.414", 10, false);
        Caption(p, at(BandSlot::Gain), QString::number(gain, 'f', 1), 10, false);
        // (20 - gain) / 40 maps +20 dB to the top and -20 dB to the bottom, so 0 dB lands at 0.5
        // and +6 dB at 0.35.
        PutFader(p, at(BandSlot::Fader), IDB_EQ_FADER, IDB_EQ_FADER_ACTIVE,
                 b == 7 ? IDB_EQ_THUMB_ACTIVE : IDB_EQ_THUMB, (20.0 - gain) / 40.0,
                 EqPanelLayout::FaderMargins().top());
        Put(p, at(BandSlot::Bypass), FaceId(IDB_BAND_BYPASS, b == 4 ? kFaceChecked : kFaceNormal), language);
    }

    // Each strip takes its own example state. Curve toggles 1 and 4 are checked and header 1 is
    // checked. The fader sits c * 0.12 from the top, and the gain reads -7c dB, so strip 4 shows
    // -21dB. Strip 3 is switched off, strip 2 has polarity checked, and strip 7's speaker type is
    // hovered.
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
        // codes is read by strip index and holds seven entries, so kStrips must not exceed seven.
        const int codes[] = {1, 7, 5, 11, 15, 18, 24};
        Caption(p, type, TextTable::SpeakerTypeName(codes[c], language), 12);
    }
    return image;
}

// Paints the mixer as a grid of horizontal faders, with each fader's level written in the entry
// beside it.
QImage MixerMockup(int language) {
    QImage image(MixerLayout::kSize, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.drawPixmap(0, 0, Skin::Pixmap(ByLanguage(IDB_MIXER_EN, IDB_MIXER_ZH, language), language));
    Put(p, MixerLayout::Close(), IDB_MIXER_CLOSE, language);
    for (int c = 0; c < MixerLayout::kColumns; ++c) {
        for (int r = 0; r < MixerLayout::kRows; ++r) {
            // Faders where (c + r) % 3 == 0 are full at 100. The rest are 0, except the first two
            // rows of column 6, which sit at 50. For c = 1 and r = 2 the sum is 3, so that fader
            // is full.
            const int level = (c + r) % 3 == 0 ? 100 : (c == 6 && r < 2 ? 50 : 0);
            const QRect f = MixerLayout::Fader(c, r);
            // Column 6 uses the wide channel pictures, but every column uses the one thumb
            // picture.
            const int channel = c == 6 ? IDB_MIX_WIDE_FADER : IDB_MIX_FADER;
            const int active = c == 6 ? IDB_MIX_WIDE_FADER_ACTIVE : IDB_MIX_FADER_ACTIVE;
            Put(p, f, channel, language);
            // The thumb centre starts 6 pixels in, half of the 12-wide thumb, and moves over the
            // fader width minus the thumb width. A 62-wide fader at 50 gives 6 + 50 * 50 / 100 =
            // 31, and an 80-wide one gives 6 + 68 * 50 / 100 = 40. The integer division truncates.
            const int travel = f.width() - Skin::Size(IDB_MIX_THUMB).width();
            const int centre = f.x() + 6 + travel * level / 100;
            // The fill is copied from the left edge up to the centre. The thumb is drawn 6 pixels
            // left of the centre and one pixel down, which centres its 12 rows in the 14-high
            // channel.
            p.drawPixmap(f.topLeft(), Skin::Pixmap(active, 0), QRect(0, 0, centre - f.x(), f.height()));
            p.drawPixmap(QPoint(centre - 6, f.y() + 1), Skin::Pixmap(IDB_MIX_THUMB, 0));
            Caption(p, MixerLayout::Entry(c, r), QString::number(level), 12, false);
        }
    }
    return image;
}

// Describes one dialog picture. The name feeds both the output file name and the DialogWords
// branch, the two ids pick the background by language, and the faces are drawn over it in vector
// order.
struct DialogMockup {
    const char* name;
    int englishId;
    int chineseId;
    std::vector<std::pair<QRect, int>> faces;  // place, picture id for English (+ same id in Chinese)
};

// The image takes the background's size, so a face placed past its edge is cut.
QImage Dialog(const DialogMockup& m, int language) {
    const int background = ByLanguage(m.englishId, m.chineseId, language);
    QImage image(Skin::Size(background), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.drawPixmap(0, 0, Skin::Pixmap(background, language));
    for (const auto& [place, id] : m.faces) {
        Put(p, place, id, language);
    }
    return image;
}

// The ThreeStateIds arrays are indexed by language, so language must be 0 or 1 here.
std::vector<DialogMockup> DialogMockups(int language) {
    const auto at = [](DialogSlot s) { return DialogLayout::Rect(s); };
    std::vector<DialogMockup> all = {
        {"link",
         IDB_LINK_EN,
         IDB_LINK_ZH,
         {{at(DialogSlot::LinkLeftToRight), FaceId(IDB_LINK_L_TO_R, kFaceChecked)},
          {at(DialogSlot::LinkRightToLeft), IDB_LINK_R_TO_L},
          {at(DialogSlot::LinkOk), IDB_DIALOG_OK},
          {at(DialogSlot::LinkCancel), IDB_DIALOG_CANCEL}}},
        {"upgrade",
         IDB_UPGRADE_EN,
         IDB_UPGRADE_ZH,
         {{at(DialogSlot::UpgradeChoose), kUpgradeChooseIds[language].normal},
          {at(DialogSlot::UpgradeStart), kUpgradeStartIds[language].hover},
          {at(DialogSlot::UpgradeFactoryReset), kUpgradeFactoryResetIds[language].normal},
          {at(DialogSlot::UpgradeClose), kUpgradeCloseIds[language].normal}}},
        {"channel_type",
         IDB_CHANNEL_TYPE_DLG,
         IDB_CHANNEL_TYPE_DLG,
         {{at(DialogSlot::ChannelTypeDefault), kChannelTypeDefaultIds[language].normal},
          {at(DialogSlot::ChannelTypeEmpty), kChannelTypeEmptyIds[language].normal},
          {at(DialogSlot::ChannelTypeCancel), kChannelTypeCancelIds[language].hover}}},
        {"slot_load", IDB_SLOT_LOAD_EN, IDB_SLOT_LOAD_ZH, {{at(DialogSlot::SlotFile), IDB_SLOT_OPEN_FILE}}},
        {"slot_save",
         IDB_SLOT_SAVE_EN,
         IDB_SLOT_SAVE_ZH,
         {{at(DialogSlot::SlotFile), IDB_SLOT_SAVE_FILE},
          {at(DialogSlot::SlotOptionProgram), FaceId(IDB_OPTION_PROGRAM, kFaceChecked)},
          {at(DialogSlot::SlotOptionAllSlots), IDB_OPTION_ALL_SLOTS}}},
        {"source_volume", IDB_SOURCE_VOLUME_EN, IDB_SOURCE_VOLUME_ZH, {}},
        {"about", IDB_ABOUT, IDB_ABOUT, {}},
        {"transfer", IDB_TRANSFER, IDB_TRANSFER, {{at(DialogSlot::TransferProgress), IDB_PROGRESS_EMPTY}}},
    };
    // These loops reach entries by index: 3 for slot_load, 4 for slot_save and 5 for
    // source_volume. Reordering the list above therefore puts these faces on the wrong dialog. The
    // load dialog shows slot 2 hovered; the save dialog shows every slot plain.
    for (int slot = 1; slot <= 6; ++slot) {
        all[3].faces.push_back({DialogLayout::SlotButton(slot),
                                slot == 2 ? FaceId(IDB_SLOT_BUTTON, kFaceHover) : IDB_SLOT_BUTTON});
        all[4].faces.push_back({DialogLayout::SlotButton(slot), IDB_SLOT_BUTTON});
    }
    for (int byte : {0, 2, 4}) {
        all[5].faces.push_back({DialogLayout::VolumeFader(byte), IDB_VOLUME_FADER});
    }
    return all;
}

// Words the controls would draw over the dialog pictures.
void DialogWords(QPainter& p, const std::string& name, int language) {
    // Dialogs without a branch here, such as link, get no words.
    if (name == "upgrade") {
        // The path text starts 6 pixels in from the left of its place.
        Caption(p, DialogLayout::Rect(DialogSlot::UpgradePath).adjusted(6, 0, 0, 0),
                "/home/tuner/DataFile/unit.mva", 12, false);
        // The status line is drawn in blue and aligned only vertically, so it starts at the left
        // of its place rather than being centred.
        p.setPen(QColor(0, 0, 255));
        p.setFont(SkinFonts::Font(12, false));
        p.drawText(DialogLayout::Rect(DialogSlot::UpgradeStatus).adjusted(6, 0, 0, 0), Qt::AlignVCenter,
                   TextTable::Text(TextId::StatusProgramming, language));
        const QRect bar = DialogLayout::Rect(DialogSlot::UpgradeProgress);
        // The full bar is scaled to the place's size before 40 % of its width is copied. The
        // transfer bar below is copied unscaled at 60 %, so it relies on the picture already
        // matching its place.
        p.drawPixmap(bar.topLeft(), Skin::Pixmap(IDB_PROGRESS_FULL, 0).scaled(bar.size()),
                     QRect(0, 0, bar.width() * 4 / 10, bar.height()));
    } else if (name == "transfer") {
        const QRect bar = DialogLayout::Rect(DialogSlot::TransferProgress);
        p.drawPixmap(bar.topLeft(), Skin::Pixmap(IDB_PROGRESS_FULL, 0),
                     QRect(0, 0, bar.width() * 6 / 10, bar.height()));
    } else if (name == "channel_type") {
        p.setFont(SkinFonts::Font(20, false));
        p.setPen(Qt::white);
        p.drawText(DialogLayout::Rect(DialogSlot::ChannelTypeQuestion), Qt::AlignCenter,
                   TextTable::Text(TextId::LabelChannelTypeQuestion, language));
    } else if (name == "slot_load" || name == "slot_save") {
        // Both slot dialogs show the same labels: slot 2 a sample program name, the others their
        // default labels.
        for (int slot = 1; slot <= 6; ++slot) {
            Caption(p, DialogLayout::SlotButton(slot),
                    slot == 2 ? QString("Club Bass") : TextTable::SlotDefaultLabel(slot, language), 16,
                    false);
        }
    } else if (name == "source_volume") {
        for (int byte : {0, 2, 4}) {
            const QRect f = DialogLayout::VolumeFader(byte);
            // Levels are 20 + 15 * byte, giving 20, 50 and 80 for bytes 0, 2 and 4. On a 220-wide
            // fader, 50 fills 110 pixels and puts the thumb's left edge at 105.
            const int level = 20 + byte * 15;
            p.drawPixmap(f.topLeft(), Skin::Pixmap(IDB_VOLUME_FADER_ACTIVE, 0),
                         QRect(0, 0, f.width() * level / 100, f.height()));
            p.drawPixmap(f.topLeft() + QPoint(f.width() * level / 100 - 5, 1),
                         Skin::Pixmap(IDB_VOLUME_THUMB, 0));
            Caption(p, DialogLayout::VolumeEntry(byte), QString::number(level), 12, false);
        }
    } else if (name == "about") {
        p.setFont(SkinFonts::Font(16, false));
        p.setPen(Qt::white);
        p.drawText(DialogLayout::Rect(DialogSlot::AboutDeviceVersion), Qt::AlignVCenter,
                   TextTable::Text(TextId::LabelDeviceVersion, language));
        // The second line appends a version string to its label; the other two lines show their
        // labels alone.
        p.drawText(DialogLayout::Rect(DialogSlot::AboutSoftwareVersion), Qt::AlignVCenter,
                   TextTable::Text(TextId::LabelSoftwareVersion, language) + "DSP-K720T-EQ-V1.05");
        p.drawText(DialogLayout::Rect(DialogSlot::AboutThirdLine), Qt::AlignVCenter,
                   TextTable::Text(TextId::LabelAboutThird, language));
    }
}

// Every face family in its eight states, one row each, on the window colour.
QImage FaceSheet(int language) {
    // Each family gets one row, with its states left to right in 170-pixel cells, so a face wider
    // than 170 pixels runs into the next cell.
    const int bases[] = {IDB_STRIP_HEADER,  IDB_SPEAKER_TYPE, IDB_CURVE_TOGGLE, IDB_SLOT_BUTTON,
                         IDB_POSITION,      IDB_STRIP_ON,     IDB_MASTER_ON,    IDB_MINIMISE,
                         IDB_CLOSE,         IDB_MIXER_CLOSE,  IDB_LINK_L_TO_R,  IDB_STRIP_POL,
                         IDB_SYSTEM_MENU,   IDB_LAYOUT_RESET, IDB_LINK,         IDB_EQ_RESET,
                         IDB_UNIT_MS,       IDB_BAND_BYPASS,  IDB_EQ_MODE,      IDB_DIALOG_OK,
                         IDB_OPTION_PROGRAM};
    const int cell = 170;
    // The height is an 8-pixel top margin plus, for each family, the base id's height and an
    // 8-pixel gap; a 22-high strip header advances the row by 30. The base id is measured because
    // SkinTest checks that every state shares its size.
    int height = 8;
    for (int base : bases) {
        height += Skin::Size(base).height() + 8;
    }
    // The width is an 8-pixel left margin plus one 170-pixel cell per state.
    QImage image(8 + cell * kFaceStates, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0x1f, 0x22, 0x28));
    QPainter p(&image);
    int y = 8;
    for (int base : bases) {
        for (int s = 0; s < kFaceStates; ++s) {
            p.drawPixmap(8 + s * cell, y, Skin::Pixmap(FaceId(base, static_cast<FaceState>(s)), language));
        }
        y += Skin::Size(base).height() + 8;
    }
    return image;
}

TEST(Screens, WritesEveryPictureAndTheMockups) {
    const QString dir = ScreensDir();
    int written = 0;
    for (int id : Skin::Ids()) {
        // A language-bound picture draws its own language whatever flag is passed, so it is
        // written once, for language 0, without a suffix. Every other id is written twice, as _en
        // and _zh.
        const int languages = Skin::IsLanguageBound(id) ? 1 : 2;
        for (int language = 0; language < languages; ++language) {
            // The suffix test compares with 1, so this naming takes Chinese to be language 1, as
            // does the loop below.
            const QString suffix = Skin::IsLanguageBound(id) ? QString() : (language == 1 ? "_zh" : "_en");
            const QString path = QString("%1/%2%3.png").arg(dir).arg(id).arg(suffix);
            // ASSERT stops at the first file that cannot be saved and prints its path.
            ASSERT_TRUE(Skin::Image(id, language).save(path)) << path.toStdString();
            ++written;
        }
    }
    // Guards against an id list that comes back short: each id gives at least one file.
    EXPECT_GT(written, 300);
    for (int language : {kLangEnglish, kLangChinese}) {
        const QString suffix = language == 1 ? "_zh" : "_en";
        EXPECT_TRUE(MainMockup(language).save(dir + "/mockup_main" + suffix + ".png"));
        EXPECT_TRUE(MixerMockup(language).save(dir + "/mockup_mixer" + suffix + ".png"));
        EXPECT_TRUE(FaceSheet(language).save(dir + "/sheet_faces" + suffix + ".png"));
        for (const DialogMockup& m : DialogMockups(language)) {
            QImage image = Dialog(m, language);
            // Words are painted onto the finished dialog image by a second painter. That painter
            // is ended before saving, so nothing is still painting on the image when it is written
            // out.
            QPainter p(&image);
            DialogWords(p, m.name, language);
            p.end();
            EXPECT_TRUE(image.save(dir + "/mockup_" + m.name + suffix + ".png"));
        }
    }
}

}  // namespace
