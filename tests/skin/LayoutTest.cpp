/*
 * Checks the fixed pixel layouts of the main view, EQ panel, mixer and dialogs. The helper
 * functions gather each surface's control rectangles, each with a readable name. ExpectClean
 * checks every list against its surface's size and painted labels. The remaining tests compare
 * each place with the size Skin reports for its bitmap, trace the EQ scale's end points against
 * the fader thumb, check the position captions, and check that the mixer's opening rectangle fits
 * inside the main window.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "skin/DialogLayout.h"
#include "skin/EqPanelLayout.h"
#include "skin/MainLayout.h"
#include "skin/MixerLayout.h"
#include "skin/Skin.h"

namespace {

// Pairs a rectangle with a name that SCOPED_TRACE and the overlap messages print, so a failure
// names both controls involved.
struct Placed {
    std::string name;
    QRect rect;
};

// Collects every main-view control: each MainSlot below Count, then each StripSlot of every strip
// plus that strip's curve toggle, then a button and a delay entry for every position. A name such
// as "strip 2.3" means strip 2, StripSlot 3.
std::vector<Placed> MainControls() {
    std::vector<Placed> all;
    for (int i = 0; i < static_cast<int>(MainSlot::Count); ++i) {
        all.push_back({"slot " + std::to_string(i), MainLayout::Rect(static_cast<MainSlot>(i))});
    }
    for (int c = 0; c < MainLayout::kStrips; ++c) {
        for (int p = 0; p < static_cast<int>(StripSlot::Count); ++p) {
            all.push_back({"strip " + std::to_string(c) + "." + std::to_string(p),
                           MainLayout::StripPart(c, static_cast<StripSlot>(p))});
        }
        all.push_back({"curve " + std::to_string(c), MainLayout::CurveToggle(c)});
    }
    for (int k = 0; k < MainLayout::kPositions; ++k) {
        all.push_back({"position " + std::to_string(k), MainLayout::PositionButton(k)});
        all.push_back({"delay " + std::to_string(k), MainLayout::DelayEntry(k)});
    }
    return all;
}

// Every BandSlot of every band below kBands, named "band b.s".
std::vector<Placed> EqControls() {
    std::vector<Placed> all;
    for (int b = 0; b < EqPanelLayout::kBands; ++b) {
        for (int s = 0; s < static_cast<int>(BandSlot::Count); ++s) {
            all.push_back({"band " + std::to_string(b) + "." + std::to_string(s),
                           EqPanelLayout::Band(b, static_cast<BandSlot>(s))});
        }
    }
    return all;
}

// The close button comes first, then one fader and one entry for each column and row pair.
std::vector<Placed> MixerControls() {
    std::vector<Placed> all{{"close", MixerLayout::Close()}};
    for (int c = 0; c < MixerLayout::kColumns; ++c) {
        for (int r = 0; r < MixerLayout::kRows; ++r) {
            all.push_back({"fader " + std::to_string(c) + "." + std::to_string(r), MixerLayout::Fader(c, r)});
            all.push_back({"entry " + std::to_string(c) + "." + std::to_string(r), MixerLayout::Entry(c, r)});
        }
    }
    return all;
}

// One dialog surface together with the controls that must fit cleanly on it.
struct DialogCase {
    DialogSurface surface;
    std::vector<Placed> controls;
};

// The loops below reach cases by index: 3 is SlotLoad, 4 is SlotSave and 7 is SourceVolume.
// Reordering this initializer list would attach those controls to the wrong dialogs.
std::vector<DialogCase> DialogControls() {
    auto places = [](std::initializer_list<DialogSlot> list) {
        std::vector<Placed> v;
        for (DialogSlot s : list) {
            v.push_back({"slot " + std::to_string(static_cast<int>(s)), DialogLayout::Rect(s)});
        }
        return v;
    };
    std::vector<DialogCase> cases = {
        {DialogSurface::Link, places({DialogSlot::LinkLeftToRight, DialogSlot::LinkRightToLeft,
                                      DialogSlot::LinkOk, DialogSlot::LinkCancel})},
        {DialogSurface::Upgrade,
         places({DialogSlot::UpgradePath, DialogSlot::UpgradeChoose, DialogSlot::UpgradeStatus,
                 DialogSlot::UpgradeProgress, DialogSlot::UpgradeStart, DialogSlot::UpgradeFactoryReset,
                 DialogSlot::UpgradeClose})},
        {DialogSurface::ChannelType, places({DialogSlot::ChannelTypeQuestion, DialogSlot::ChannelTypeDefault,
                                             DialogSlot::ChannelTypeEmpty, DialogSlot::ChannelTypeCancel})},
        {DialogSurface::SlotLoad, places({DialogSlot::SlotFile})},
        {DialogSurface::SlotSave,
         places({DialogSlot::SlotFile, DialogSlot::SlotOptionProgram, DialogSlot::SlotOptionAllSlots})},
        {DialogSurface::About, places({DialogSlot::AboutDeviceVersion, DialogSlot::AboutSoftwareVersion,
                                       DialogSlot::AboutThirdLine})},
        {DialogSurface::Transfer, places({DialogSlot::TransferProgress})},
        {DialogSurface::SourceVolume, {}},
    };
    // Slot buttons 1 to 6 appear on both the load and the save dialog. SlotButton(7) is expected
    // to be null further down.
    for (int slot = 1; slot <= 6; ++slot) {
        cases[3].controls.push_back({"slot button " + std::to_string(slot), DialogLayout::SlotButton(slot)});
        cases[4].controls.push_back({"slot button " + std::to_string(slot), DialogLayout::SlotButton(slot)});
    }
    // Only even bytes 0, 2 and 4 have a volume fader and entry. Odd bytes such as 1 and 3 give
    // null rectangles, as DialogsAreClean expects.
    for (int byte : {0, 2, 4}) {
        cases[7].controls.push_back(
            {"volume fader " + std::to_string(byte), DialogLayout::VolumeFader(byte)});
        cases[7].controls.push_back(
            {"volume entry " + std::to_string(byte), DialogLayout::VolumeEntry(byte)});
    }
    return cases;
}

// Controls inside the picture, none on top of another, no painted word hidden under a control.
void ExpectClean(const SurfaceLayout& surface, const std::vector<Placed>& controls) {
    // The whole picture, anchored at the origin. contains() passes only if a rectangle lies
    // entirely inside it.
    const QRect all(QPoint(0, 0), surface.size);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        SCOPED_TRACE(controls[i].name);
        // An empty QRect never intersects anything, so without this check a missing placement
        // would pass every overlap test. The ASSERT also returns from ExpectClean, which skips the
        // remaining controls.
        ASSERT_FALSE(controls[i].rect.isEmpty());
        EXPECT_TRUE(all.contains(controls[i].rect));
        // Starting j at i + 1 compares each pair once: n controls give n(n-1)/2 checks.
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            EXPECT_FALSE(controls[i].rect.intersects(controls[j].rect)) << "overlaps " << controls[j].name;
        }
        // On failure the label is reported by its text enum as an integer and by its literal text.
        for (const LabelPlace& label : surface.labels) {
            EXPECT_FALSE(label.rect.intersects(controls[i].rect))
                << "label " << static_cast<int>(label.text) << " " << label.literal.toStdString();
        }
    }
    // Labels are checked separately, because a label outside the picture overlaps no control and
    // would otherwise go unnoticed.
    for (const LabelPlace& label : surface.labels) {
        EXPECT_TRUE(all.contains(label.rect)) << static_cast<int>(label.text);
    }
}

// Besides being clean, the main surface must be exactly as large as the English main bitmap.
TEST(Layout, MainViewIsClean) {
    ExpectClean(MainLayout::Surface(), MainControls());
    EXPECT_EQ(MainLayout::Surface().size, Skin::Size(IDB_MAIN_EN));
}

TEST(Layout, EqPanelIsClean) {
    // The panel's own size must equal the main view's EqPanel slot, so the panel fills that slot
    // exactly.
    ExpectClean(EqPanelLayout::Surface(31), EqControls());
    EXPECT_EQ(EqPanelLayout::kSize, MainLayout::Rect(MainSlot::EqPanel).size());
}

TEST(Layout, MixerIsClean) {
    ExpectClean(MixerLayout::Surface(), MixerControls());
}

TEST(Layout, DialogsAreClean) {
    for (const DialogCase& c : DialogControls()) {
        SCOPED_TRACE(static_cast<int>(c.surface));
        ExpectClean(DialogLayout::Surface(c.surface), c.controls);
        // The surface's own size and the size DialogLayout reports separately must agree.
        EXPECT_EQ(DialogLayout::Surface(c.surface).size, DialogLayout::Size(c.surface));
    }
    // Out-of-range arguments give null rectangles rather than some other place.
    EXPECT_TRUE(DialogLayout::VolumeFader(1).isNull());
    EXPECT_TRUE(DialogLayout::VolumeEntry(3).isNull());
    EXPECT_TRUE(DialogLayout::SlotButton(7).isNull());
}

// Each place is exactly as large as the picture drawn there, so controls that size themselves to
// their bitmap land on the painted boxes.
TEST(Layout, PlacesMatchTheirPictures) {
    // A place paired with the bitmap id whose size it must equal.
    struct Fit {
        QRect place;
        int id;
    };
    std::vector<Fit> fits = {
        {MainLayout::Rect(MainSlot::SystemMenu), IDB_SYSTEM_MENU},
        {MainLayout::Rect(MainSlot::FileMenu), IDB_FILE_MENU},
        {MainLayout::Rect(MainSlot::Connect), ConnectBitmapBase(0, false)},
        {MainLayout::Rect(MainSlot::MasterOn), IDB_MASTER_ON},
        {MainLayout::Rect(MainSlot::MasterFader), IDB_MASTER_FADER},
        {MainLayout::Rect(MainSlot::LayoutReset), IDB_LAYOUT_RESET},
        {MainLayout::Rect(MainSlot::Link), IDB_LINK},
        {MainLayout::Rect(MainSlot::Mixer), IDB_MIXER},
        {MainLayout::Rect(MainSlot::Minimise), IDB_MINIMISE},
        {MainLayout::Rect(MainSlot::Close), IDB_CLOSE},
        {MainLayout::Rect(MainSlot::Close), IDB_ROUND_MASK},
        {MainLayout::Rect(MainSlot::UnitCm), IDB_UNIT_CM},
        {MainLayout::Rect(MainSlot::UnitMs), IDB_UNIT_MS},
        {MainLayout::Rect(MainSlot::UnitInch), IDB_UNIT_INCH},
        {MainLayout::Rect(MainSlot::EqReset), IDB_EQ_RESET},
        {MainLayout::Rect(MainSlot::EqBypass), IDB_EQ_BYPASS},
        {MainLayout::Rect(MainSlot::EqPanel), IDB_EQ31_EN},
        {MixerLayout::Close(), IDB_MIXER_CLOSE},
        {MixerLayout::Fader(0, 0), IDB_MIX_FADER},
        {MixerLayout::Fader(5, 3), IDB_MIX_FADER},
        {MixerLayout::Fader(6, 0), IDB_MIX_WIDE_FADER},
        {DialogLayout::Rect(DialogSlot::LinkLeftToRight), IDB_LINK_L_TO_R},
        {DialogLayout::Rect(DialogSlot::LinkRightToLeft), IDB_LINK_R_TO_L},
        {DialogLayout::Rect(DialogSlot::LinkOk), IDB_DIALOG_OK},
        {DialogLayout::Rect(DialogSlot::LinkCancel), IDB_DIALOG_CANCEL},
        {DialogLayout::Rect(DialogSlot::UpgradeChoose), kUpgradeChooseIds[0].normal},
        {DialogLayout::Rect(DialogSlot::UpgradeStart), kUpgradeStartIds[1].normal},
        {DialogLayout::Rect(DialogSlot::UpgradeFactoryReset), kUpgradeFactoryResetIds[0].normal},
        {DialogLayout::Rect(DialogSlot::UpgradeClose), kUpgradeCloseIds[1].pressed},
        {DialogLayout::Rect(DialogSlot::ChannelTypeDefault), kChannelTypeDefaultIds[0].normal},
        {DialogLayout::Rect(DialogSlot::ChannelTypeEmpty), kChannelTypeEmptyIds[1].hover},
        {DialogLayout::Rect(DialogSlot::ChannelTypeCancel), kChannelTypeCancelIds[0].normal},
        {DialogLayout::Rect(DialogSlot::SlotOptionProgram), IDB_OPTION_PROGRAM},
        {DialogLayout::Rect(DialogSlot::SlotOptionAllSlots), IDB_OPTION_ALL_SLOTS},
        {DialogLayout::Rect(DialogSlot::SlotFile), IDB_SLOT_OPEN_FILE},
        {DialogLayout::Rect(DialogSlot::SlotFile), IDB_SLOT_SAVE_FILE},
        {DialogLayout::Rect(DialogSlot::TransferProgress), IDB_PROGRESS_EMPTY},
        {DialogLayout::SlotButton(4), IDB_SLOT_BUTTON},
        {DialogLayout::VolumeFader(2), IDB_VOLUME_FADER},
    };
    // Every strip and every curve toggle is checked, not just a sample. Close and SlotFile each
    // appear twice above, so both bitmaps in each pair must share one size.
    for (int c = 0; c < MainLayout::kStrips; ++c) {
        fits.push_back({MainLayout::StripPart(c, StripSlot::Header), IDB_STRIP_HEADER});
        fits.push_back({MainLayout::StripPart(c, StripSlot::Fader), IDB_STRIP_FADER});
        fits.push_back({MainLayout::StripPart(c, StripSlot::OnOff), IDB_STRIP_ON});
        fits.push_back({MainLayout::StripPart(c, StripSlot::Polarity), IDB_STRIP_POL});
        fits.push_back({MainLayout::StripPart(c, StripSlot::SpeakerType), IDB_SPEAKER_TYPE});
        fits.push_back({MainLayout::CurveToggle(c), IDB_CURVE_TOGGLE});
    }
    for (int k = 0; k < MainLayout::kPositions; ++k) {
        fits.push_back({MainLayout::PositionButton(k), IDB_POSITION});
    }
    for (int b = 0; b < EqPanelLayout::kBands; ++b) {
        fits.push_back({EqPanelLayout::Band(b, BandSlot::Fader), IDB_EQ_FADER});
        fits.push_back({EqPanelLayout::Band(b, BandSlot::Bypass), IDB_BAND_BYPASS});
    }
    // The bitmap id is traced, so a size mismatch names the picture.
    for (const Fit& f : fits) {
        SCOPED_TRACE(f.id);
        EXPECT_EQ(f.place.size(), Skin::Size(f.id));
    }
}

TEST(Layout, EqScaleMeetsTheThumbAtBothEnds) {
    // The fader shows +20 dB at its top: the thumb centre for the mirrored position 0.
    const QRect fader = EqPanelLayout::Band(0, BandSlot::Fader);
    // Gaps inside the fader bitmap at the two ends of the thumb's travel.
    const QMargins m = EqPanelLayout::FaderMargins();
    const int thumb = Skin::Size(IDB_EQ_THUMB).height();
    // +20 dB sits half a thumb below the top margin. For example, with the fader top at 100, a top
    // margin of 5 and a 20-pixel thumb, ScaleY(20) must be 115.
    EXPECT_EQ(EqPanelLayout::ScaleY(20), fader.top() + m.top() + thumb / 2);
    // -20 dB mirrors this, measured up from the fader's bottom edge.
    EXPECT_EQ(EqPanelLayout::ScaleY(-20), fader.top() + fader.height() - m.bottom() - thumb / 2);
    // Screen y grows downward, so a higher gain gives a smaller y.
    EXPECT_LT(EqPanelLayout::ScaleY(10), EqPanelLayout::ScaleY(0));
    // Columns are evenly spaced and band 31 ends inside the picture.
    EXPECT_EQ(EqPanelLayout::Column(1).x() - EqPanelLayout::Column(0).x(), 32);
    // Column 30 is the 31st column. QRect::right() is left + width - 1, so it must not pass the
    // picture's last pixel.
    EXPECT_LE(EqPanelLayout::Column(30).right(), EqPanelLayout::kSize.width() - 1);
    // Index 31 is past the last band and gives a null rectangle.
    EXPECT_TRUE(EqPanelLayout::Band(31, BandSlot::Gain).isNull());
}

TEST(Layout, PositionsCarryEachCaptionOnce) {
    // A set drops duplicates, so a size of 18 with smallest value 1 and largest 18 means each
    // caption number from 1 to 18 appears at least once.
    std::set<int> numbers;
    for (int k = 0; k < MainLayout::kPositions; ++k) {
        numbers.insert(MainLayout::PositionCaptionNumber(k));
    }
    EXPECT_EQ(numbers.size(), 18u);
    EXPECT_EQ(*numbers.begin(), 1);
    EXPECT_EQ(*numbers.rbegin(), 18);
    // Controls 2700 and 2701 are the front tweeters "CH1" and "CH4", left and right of the car.
    EXPECT_EQ(MainLayout::PositionCaptionNumber(0), 1);
    EXPECT_EQ(MainLayout::PositionCaptionNumber(1), 4);
    EXPECT_LT(MainLayout::PositionButton(0).x(), MainLayout::PositionButton(1).x());
}

TEST(Layout, MixerOpensInsideTheMainWindow) {
    // The mixer opens 200 pixels right of and 280 above the first strip header.
    const QPoint at = MainLayout::StripPart(0, StripSlot::Header).topLeft() + QPoint(200, -280);
    const QRect mixer(at, MixerLayout::kSize);
    // The mixer's whole rectangle, at MixerLayout::kSize, must lie inside the main view's
    // rectangle.
    EXPECT_TRUE(QRect(QPoint(0, 0), MainLayout::kSize).contains(mixer));
}

}  // namespace
