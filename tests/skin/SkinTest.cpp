/*
 * Checks the Skin picture store against the rules the windows rely on. Listed ids must keep their
 * stated sizes, and every id must render a painted picture of its size in both languages. Unknown
 * ids must give null pictures and invalid sizes, and paired, stated and language variants must
 * differ where a user must tell them apart. Pictures are compared through SamePixels, which
 * converts both to one format first, and tested for emptiness through HasPaint. The tests share
 * nothing but the kStatedSizes table, so they can run in any order; the last one checks that
 * pictures requested at a device pixel ratio of 2 carry new detail rather than being enlarged.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <set>

#include "skin/Skin.h"

namespace {

// One expected size per id. Ids written as plain numbers are checked the same way as named ones.
struct StatedSize {
    int id;
    int width;
    int height;
};

// Sizes the windows are built around; a picture of another size leaves gaps or is cut.
const StatedSize kStatedSizes[] = {
    {IDB_MAIN_EN, 1280, 686},
    {IDB_MAIN_ZH, 1280, 686},
    {IDB_EQ31_EN, 1049, 237},
    {IDB_EQ31_ZH, 1049, 237},
    {IDB_EQ15_EN, 1049, 237},
    {IDB_EQ15_ZH, 1049, 237},
    {IDB_MIXER_EN, 785, 231},
    {IDB_MIXER_ZH, 785, 231},
    {IDB_LINK_EN, 500, 228},
    {IDB_LINK_ZH, 500, 228},
    {IDB_UPGRADE_EN, 429, 185},
    {IDB_UPGRADE_ZH, 429, 185},
    {IDB_CHANNEL_TYPE_DLG, 360, 160},
    {IDB_SOURCE_VOLUME_EN, 420, 190},
    {IDB_SOURCE_VOLUME_ZH, 420, 190},
    {IDB_ABOUT, 348, 171},
    {IDB_TRANSFER, 329, 49},
    {IDB_SLOT_LOAD_EN, 520, 220},
    {IDB_SLOT_SAVE_ZH, 520, 220},
    {IDB_MIX_FADER, 62, 14},
    {IDB_MIX_FADER_ACTIVE, 62, 14},
    {IDB_MIX_THUMB, 12, 12},
    {IDB_MIX_THUMB_ACTIVE, 12, 12},
    {IDB_MIX_WIDE_FADER, 80, 14},
    {IDB_EQ_FADER, 24, 128},
    {IDB_EQ_FADER_ACTIVE, 24, 128},
    {IDB_EQ_THUMB, 22, 10},
    {IDB_EQ_THUMB_ACTIVE, 22, 10},
    {IDB_STRIP_FADER, 24, 92},
    {IDB_STRIP_THUMB, 22, 10},
    {IDB_MASTER_FADER, 96, 20},
    {IDB_MASTER_THUMB, 10, 18},
    {IDB_VOLUME_FADER, 220, 20},
    {IDB_PROGRESS_EMPTY, 309, 14},
    {IDB_PROGRESS_FULL, 309, 14},
    {IDB_GRAPH_LOGO, 567, 198},
    {IDC_HAND, 32, 32},
    {IDB_ROUND_MASK, 24, 24},
    {8740, 96, 28},
    {8741, 96, 28},
    {8753, 96, 28},
    {497, 120, 32},
    {518, 120, 32},
    {494, 70, 24},
    {510, 70, 24},
    {846, 96, 30},
    {844, 96, 30},
    {855, 96, 30},
    {FaceId(IDB_STRIP_HEADER, kFaceChecked), 142, 22},
    {FaceId(IDB_SPEAKER_TYPE, kFaceHover), 104, 24},
    {FaceId(IDB_CURVE_TOGGLE, kFaceCheckedDisabled), 26, 30},
    {FaceId(IDB_POSITION, kFaceChecked), 24, 24},
    {FaceId(IDB_STRIP_POL, kFacePressed), 50, 22},
    {FaceId(IDB_BAND_BYPASS, kFaceChecked), 30, 18},
    {FaceId(IDB_UNIT_INCH, kFaceNormal), 44, 22},
    {FaceId(IDB_SLOT_BUTTON, kFaceDisabled), 150, 40},
};

// QImage equality compares size, format and pixels, so both sides are converted to ARGB32 first.
// Otherwise two pictures with the same colours in different formats would count as different.
bool SamePixels(const QImage& a, const QImage& b) {
    return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

// Scans row by row and stops at the first pixel whose alpha is not zero. A fully transparent or
// zero-size image gives false.
bool HasPaint(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0) {
                return true;
            }
        }
    }
    return false;
}

TEST(Skin, StatedSizesAreKept) {
    for (const StatedSize& s : kStatedSizes) {
        SCOPED_TRACE(s.id);
        // ASSERT on Exists stops the loop at the first missing id, since an unknown id's size is
        // invalid and the size check would only add noise. SCOPED_TRACE names the id in each
        // failure.
        ASSERT_TRUE(Skin::Exists(s.id));
        EXPECT_EQ(Skin::Size(s.id), QSize(s.width, s.height));
    }
}

TEST(Skin, EveryIdRendersAtItsSizeInBothLanguages) {
    const std::vector<int> ids = Skin::Ids();
    // The list must hold more than 300 ids and, as the set check shows, no repeated id.
    ASSERT_GT(ids.size(), 300u);
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), ids.size());
    for (int id : ids) {
        SCOPED_TRACE(id);
        // Each id is drawn with both language flags, including language-bound ids, which must
        // still give a painted picture of the stated size.
        for (int language : {kLangEnglish, kLangChinese}) {
            const QPixmap pixmap = Skin::Pixmap(id, language);
            ASSERT_FALSE(pixmap.isNull());
            EXPECT_EQ(pixmap.size(), Skin::Size(id));
            EXPECT_TRUE(HasPaint(pixmap.toImage()));
        }
    }
}

TEST(Skin, UnknownIdsGiveNothing) {
    // These ids, including 0 and a negative one, must be reported missing, give a null pixmap, and
    // give a size that is not valid.
    for (int id : {0, -1, 9008, 123456}) {
        EXPECT_FALSE(Skin::Exists(id));
        EXPECT_TRUE(Skin::Pixmap(id, kLangEnglish).isNull());
        EXPECT_FALSE(Skin::Size(id).isValid());
    }
}

// Every face family: eight pictures of one size; the states the user must tell apart differ.
TEST(Skin, FaceStatesShareASizeAndLookDifferent) {
    const int bases[] = {
        IDB_STRIP_HEADER,   IDB_SPEAKER_TYPE,   IDB_CURVE_TOGGLE,    IDB_SLOT_BUTTON,   IDB_POSITION,
        IDB_STRIP_ON,       IDB_MASTER_ON,      IDB_MINIMISE,        IDB_CLOSE,         IDB_MIXER_CLOSE,
        IDB_LINK_L_TO_R,    IDB_LINK_R_TO_L,    IDB_STRIP_POL,       IDB_SYSTEM_MENU,   IDB_FILE_MENU,
        IDB_LAYOUT_RESET,   IDB_LINK,           IDB_MIXER,           IDB_EQ_RESET,      IDB_EQ_BYPASS,
        IDB_UNIT_CM,        IDB_UNIT_MS,        IDB_UNIT_INCH,       IDB_BAND_BYPASS,   IDB_EQ_ALL_BYPASS,
        IDB_EQ_MODE,        IDB_EQ_PANEL_RESET, IDB_DIALOG_OK,       IDB_DIALOG_CANCEL, IDB_SLOT_OPEN_FILE,
        IDB_SLOT_SAVE_FILE, IDB_OPTION_PROGRAM, IDB_OPTION_ALL_SLOTS};
    // Every state's size is compared with the base id's size, so the base id stands for the size
    // of the whole family.
    for (int base : bases) {
        SCOPED_TRACE(base);
        std::vector<QImage> states;
        for (int s = 0; s < kFaceStates; ++s) {
            ASSERT_TRUE(Skin::Exists(FaceId(base, static_cast<FaceState>(s))));
            EXPECT_EQ(Skin::Size(FaceId(base, static_cast<FaceState>(s))), Skin::Size(base));
            states.push_back(Skin::Image(FaceId(base, static_cast<FaceState>(s)), kLangEnglish));
        }
        // Within the unchecked looks and within the checked looks, every state is distinct.
        for (int group : {0, static_cast<int>(kFaceChecked)}) {
            // States 0 to 3 form the unchecked group, and kFaceChecked to kFaceChecked + 3 form
            // the checked group. Every pair inside a group is compared, six pairs per group, so
            // kFaceChecked must leave four states before kFaceStates.
            for (int a = group; a < group + 4; ++a) {
                for (int b = a + 1; b < group + 4; ++b) {
                    EXPECT_FALSE(
                        SamePixels(states[static_cast<std::size_t>(a)], states[static_cast<std::size_t>(b)]))
                        << "states " << a << " and " << b;
                }
            }
        }
        // Across the two groups, only the normal and checked states are compared.
        EXPECT_FALSE(SamePixels(states[kFaceNormal], states[kFaceChecked]));
    }
}

TEST(Skin, ThreeStateAndConnectPicturesDiffer) {
    const ThreeStateIds* sets[] = {kUpgradeCloseIds,     kUpgradeFactoryResetIds, kUpgradeChooseIds,
                                   kUpgradeStartIds,     kUpgradeHiddenCloseIds,  kChannelTypeDefaultIds,
                                   kChannelTypeEmptyIds, kChannelTypeCancelIds};
    // Each set is a two-entry array indexed by language.
    for (const ThreeStateIds* set : sets) {
        for (int language : {kLangEnglish, kLangChinese}) {
            const ThreeStateIds& ids = set[language];
            SCOPED_TRACE(ids.normal);
            EXPECT_EQ(Skin::Size(ids.hover), Skin::Size(ids.normal));
            EXPECT_EQ(Skin::Size(ids.pressed), Skin::Size(ids.normal));
            // normal must be language-bound, so its picture depends on the id and not on the flag.
            EXPECT_TRUE(Skin::IsLanguageBound(ids.normal));
            const QImage normal = Skin::Image(ids.normal, language);
            EXPECT_FALSE(SamePixels(normal, Skin::Image(ids.hover, language)));
            EXPECT_FALSE(SamePixels(normal, Skin::Image(ids.pressed, language)));
        }
        // The Chinese and English pictures carry different words.
        EXPECT_FALSE(SamePixels(Skin::Image(set[0].normal, 0), Skin::Image(set[1].normal, 1)));
    }
    // For both connect bases, the picture at base + 1 must differ from the one at base, and the
    // two + 1 pictures must differ from each other.
    for (int language : {kLangEnglish, kLangChinese}) {
        const int online = ConnectBitmapBase(language, true);
        const int offline = ConnectBitmapBase(language, false);
        EXPECT_FALSE(SamePixels(Skin::Image(online + 1, language), Skin::Image(online, language)));
        EXPECT_FALSE(SamePixels(Skin::Image(offline + 1, language), Skin::Image(offline, language)));
        EXPECT_FALSE(SamePixels(Skin::Image(online + 1, language), Skin::Image(offline + 1, language)));
    }
}

TEST(Skin, FaderPartsPairUp) {
    const int pairs[][2] = {{IDB_EQ_FADER, IDB_EQ_FADER_ACTIVE},
                            {IDB_EQ_THUMB, IDB_EQ_THUMB_ACTIVE},
                            {IDB_MIX_FADER, IDB_MIX_FADER_ACTIVE},
                            {IDB_MIX_THUMB, IDB_MIX_THUMB_ACTIVE},
                            {IDB_MIX_WIDE_FADER, IDB_MIX_WIDE_FADER_ACTIVE},
                            {IDB_STRIP_FADER, IDB_STRIP_FADER_ACTIVE},
                            {IDB_STRIP_THUMB, IDB_STRIP_THUMB_ACTIVE},
                            {IDB_MASTER_FADER, IDB_MASTER_FADER_ACTIVE},
                            {IDB_MASTER_THUMB, IDB_MASTER_THUMB_ACTIVE},
                            {IDB_VOLUME_FADER, IDB_VOLUME_FADER_ACTIVE},
                            {IDB_VOLUME_THUMB, IDB_VOLUME_THUMB_ACTIVE},
                            {IDB_PROGRESS_EMPTY, IDB_PROGRESS_FULL}};
    // Each pair must share a size so one can be drawn over the other, and must differ so the fill
    // shows.
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair[0]);
        EXPECT_EQ(Skin::Size(pair[0]), Skin::Size(pair[1]));
        EXPECT_FALSE(SamePixels(Skin::Image(pair[0], 0), Skin::Image(pair[1], 0)));
    }
    // A thumb must fit across its channel, or the slider clips it.
    EXPECT_LE(Skin::Size(IDB_EQ_THUMB).width(), Skin::Size(IDB_EQ_FADER).width());
    EXPECT_LE(Skin::Size(IDB_STRIP_THUMB).width(), Skin::Size(IDB_STRIP_FADER).width());
    // Horizontal faders are checked on height instead of width. With the stated sizes, the mixer
    // thumb is 12 high in a 14-high channel and the master thumb is 18 high in 20.
    EXPECT_LE(Skin::Size(IDB_MIX_THUMB).height(), Skin::Size(IDB_MIX_FADER).height());
    EXPECT_LE(Skin::Size(IDB_MASTER_THUMB).height(), Skin::Size(IDB_MASTER_FADER).height());
    EXPECT_LE(Skin::Size(IDB_VOLUME_THUMB).height(), Skin::Size(IDB_VOLUME_FADER).height());
}

TEST(Skin, LanguageDecidesWordsNotSizes) {
    // A language-bound id draws its own language whatever flag is asked for.
    EXPECT_TRUE(Skin::IsLanguageBound(IDB_MAIN_ZH));
    // Asking for IDB_MAIN_ZH with the English flag gives the same pixels as with the Chinese one.
    EXPECT_TRUE(SamePixels(Skin::Image(IDB_MAIN_ZH, kLangEnglish), Skin::Image(IDB_MAIN_ZH, kLangChinese)));
    const int pairs[][2] = {{IDB_MAIN_EN, IDB_MAIN_ZH},
                            {IDB_EQ31_EN, IDB_EQ31_ZH},
                            {IDB_EQ15_EN, IDB_EQ15_ZH},
                            {IDB_MIXER_EN, IDB_MIXER_ZH},
                            {IDB_LINK_EN, IDB_LINK_ZH},
                            {IDB_UPGRADE_EN, IDB_UPGRADE_ZH},
                            {IDB_SOURCE_VOLUME_EN, IDB_SOURCE_VOLUME_ZH},
                            {IDB_SLOT_LOAD_EN, IDB_SLOT_LOAD_ZH},
                            {IDB_SLOT_SAVE_EN, IDB_SLOT_SAVE_ZH}};
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair[0]);
        // Each English and Chinese pair shares a size, so one layout serves both, while their
        // pixels differ.
        EXPECT_EQ(Skin::Size(pair[0]), Skin::Size(pair[1]));
        EXPECT_FALSE(SamePixels(Skin::Image(pair[0], kLangEnglish), Skin::Image(pair[1], kLangChinese)));
    }
    // Worded faces follow the flag; blank faces are the same in both languages.
    EXPECT_FALSE(
        SamePixels(Skin::Image(IDB_SYSTEM_MENU, kLangEnglish), Skin::Image(IDB_SYSTEM_MENU, kLangChinese)));
    EXPECT_FALSE(
        SamePixels(Skin::Image(IDB_STRIP_POL, kLangEnglish), Skin::Image(IDB_STRIP_POL, kLangChinese)));
    EXPECT_TRUE(
        SamePixels(Skin::Image(IDB_STRIP_HEADER, kLangEnglish), Skin::Image(IDB_STRIP_HEADER, kLangChinese)));
    // The 15-band panel is not the 31-band one.
    EXPECT_FALSE(SamePixels(Skin::Image(IDB_EQ31_EN, 0), Skin::Image(IDB_EQ15_EN, 0)));
}

TEST(Skin, CopiedPicturesAreOpaqueAndShapedOnesAreNot) {
    // The graph copies its logo and the windows copy their backgrounds: no see-through pixels.
    for (int id : {IDB_GRAPH_LOGO, IDB_MAIN_EN, IDB_EQ31_ZH, IDB_MIXER_EN, IDB_ABOUT}) {
        // Only three pixels are sampled per picture: the top-left corner, the bottom-right corner
        // and the centre.
        const QImage image = Skin::Image(id, kLangEnglish);
        SCOPED_TRACE(id);
        for (const QPoint& p : {QPoint(0, 0), QPoint(image.width() - 1, image.height() - 1),
                                QPoint(image.width() / 2, image.height() / 2)}) {
            EXPECT_EQ(qAlpha(image.pixel(p)), 255);
        }
    }
    // The 24x24 round mask is opaque at its centre and clear at its corner, so it is shaped rather
    // than square.
    const QImage mask = Skin::Image(IDB_ROUND_MASK, kLangEnglish);
    EXPECT_EQ(qAlpha(mask.pixel(12, 12)), 255);
    EXPECT_EQ(qAlpha(mask.pixel(0, 0)), 0);
    const QImage close = Skin::Image(IDB_CLOSE, kLangEnglish);
    EXPECT_EQ(qAlpha(close.pixel(0, 0)), 0);
}

TEST(Skin, HandPointsWithItsHotSpot) {
    const QCursor cursor = Skin::HandCursor();
    EXPECT_EQ(cursor.hotSpot(), QPoint(kHandHotSpotX, kHandHotSpotY));
    const QImage hand = Skin::Image(IDC_HAND, kLangEnglish);
    int opaqueNear = 0;
    // Looks at a 3x3 block running from one pixel left to one pixel right of the hot spot, and
    // from its row to two rows below. One pixel with alpha above 128 is enough to pass. The block
    // must lie inside the 32x32 picture.
    for (int dy = 0; dy <= 2; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            opaqueNear += qAlpha(hand.pixel(kHandHotSpotX + dx, kHandHotSpotY + dy)) > 128 ? 1 : 0;
        }
    }
    EXPECT_GT(opaqueNear, 0) << "the hot spot must sit on the finger tip";
}

}  // namespace

// A scaled window gets artwork drawn at its pixel density, not a blown-up copy: twice the pixels in
// the same layout size, and detail that the plain picture cannot hold (more distinct colours
// along the word-bearing surfaces and faces).
TEST(Skin, ArtworkForAScaledWindowIsDrawnAtItsPixelDensity) {
    for (const int id : {IDB_MAIN_EN, IDB_EQ31_EN, IDB_MIXER_EN}) {
        const QImage plain = Skin::Image(id, 0);
        const QImage sharp = Skin::Image(id, 0, 2.0);
        // The 2x picture has twice the pixels in each direction but reports the stated size in
        // device-independent units; for example, the 1280x686 main window comes back as 2560x1372
        // pixels.
        EXPECT_EQ(sharp.size(), plain.size() * 2) << id;
        EXPECT_EQ(sharp.devicePixelRatio(), 2.0) << id;
        EXPECT_EQ(sharp.deviceIndependentSize().toSize(), Skin::Size(id)) << id;
        // Nearest-neighbour blow-up of the plain picture: what a 1x picture looks like at 200 %.
        const QImage blownUp = plain.scaled(plain.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                                   .convertToFormat(sharp.format());
        // A nearest-neighbour blow-up repeats each plain pixel over a 2x2 block, so the loop
        // samples one pixel of each block, the bottom-right, and counts where the sharp picture
        // differs. The main window gives 1280 x 686 samples, of which more than 1000 must differ.
        int differing = 0;
        for (int y = 0; y < sharp.height(); y += 2) {
            for (int x = 0; x < sharp.width(); x += 2) {
                differing += sharp.pixel(x + 1, y + 1) != blownUp.pixel(x + 1, y + 1) ? 1 : 0;
            }
        }
        EXPECT_GT(differing, 1000) << id << ": drawn at 2x, the edges of words and lines differ";
    }
}
