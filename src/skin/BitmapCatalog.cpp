/*
 * Builds, once, the table of every bitmap the skin can render, keyed by resource id. Build turns
 * several compact tables into BitmapEntry rows: window and dialog surfaces per language, button
 * families expanded into every face state, three-state buttons with an id set per language, the
 * connect button, fader parts and a few single pictures. The Builder keeps the first entry for
 * each id and drops later duplicates, so the order of the tables decides which row wins. Entries
 * hands out the built vector, and Find looks ids up through an index built from it on first use.
 */
#include "skin/BitmapCatalog.h"

#include <algorithm>
#include <unordered_map>

#include "skin/DialogLayout.h"
#include "skin/EqPanelLayout.h"
#include "skin/MainLayout.h"
#include "skin/MixerLayout.h"

namespace {

// One background surface: its id, its language (0 or 1 on the paired rows, -1 on rows with one
// picture) and which surface's size it takes.
struct SurfaceRow {
    int id;
    int language;
    SurfaceRef surface;
};

constexpr SurfaceRow kSurfaces[] = {
    {IDB_MAIN_EN, 0, SurfaceRef::Main},
    {IDB_MAIN_ZH, 1, SurfaceRef::Main},
    {IDB_EQ31_EN, 0, SurfaceRef::Eq31},
    {IDB_EQ31_ZH, 1, SurfaceRef::Eq31},
    {IDB_EQ15_EN, 0, SurfaceRef::Eq15},
    {IDB_EQ15_ZH, 1, SurfaceRef::Eq15},
    {IDB_MIXER_EN, 0, SurfaceRef::Mixer},
    {IDB_MIXER_ZH, 1, SurfaceRef::Mixer},
    {IDB_LINK_EN, 0, SurfaceRef::Link},
    {IDB_LINK_ZH, 1, SurfaceRef::Link},
    {IDB_UPGRADE_EN, 0, SurfaceRef::Upgrade},
    {IDB_UPGRADE_ZH, 1, SurfaceRef::Upgrade},
    {IDB_CHANNEL_TYPE_DLG, -1, SurfaceRef::ChannelType},
    {IDB_SOURCE_VOLUME_EN, 0, SurfaceRef::SourceVolume},
    {IDB_SOURCE_VOLUME_ZH, 1, SurfaceRef::SourceVolume},
    {IDB_SLOT_LOAD_EN, 0, SurfaceRef::SlotLoad},
    {IDB_SLOT_LOAD_ZH, 1, SurfaceRef::SlotLoad},
    {IDB_SLOT_SAVE_EN, 0, SurfaceRef::SlotSave},
    {IDB_SLOT_SAVE_ZH, 1, SurfaceRef::SlotSave},
    {IDB_ABOUT, -1, SurfaceRef::About},
    {IDB_TRANSFER, -1, SurfaceRef::Transfer},
};

// A button family: FaceId(base, state) gives the id for each face state, so one row stands for
// kFaceStates ids.
struct FamilyRow {
    int base;
    FaceDesign design;
};

using S = FaceStyle;
using I = FaceIcon;
using T = TextId;

// Buttons with all eight face states.
const FamilyRow kFamilies[] = {
    {IDB_STRIP_HEADER, {{142, 22}, S::Plain, T::None, T::None, I::None}},
    {IDB_SPEAKER_TYPE, {{104, 24}, S::Plain, T::None, T::None, I::None}},
    {IDB_CURVE_TOGGLE, {{26, 30}, S::Plain, T::None, T::None, I::None}},
    {IDB_SLOT_BUTTON, {{150, 40}, S::Plain, T::None, T::None, I::None}},
    {IDB_POSITION, {{24, 24}, S::Round, T::None, T::None, I::Speaker}},
    {IDB_STRIP_ON, {{50, 22}, S::Plain, T::None, T::None, I::Power}},
    {IDB_MASTER_ON, {{26, 26}, S::Round, T::None, T::None, I::Power}},
    {IDB_MINIMISE, {{24, 24}, S::Round, T::None, T::None, I::Minimise}},
    {IDB_CLOSE, {{24, 24}, S::Round, T::None, T::None, I::Close}},
    {IDB_MIXER_CLOSE, {{20, 20}, S::Round, T::None, T::None, I::Close}},
    {IDB_LINK_L_TO_R, {{120, 44}, S::Plain, T::None, T::None, I::ArrowRight}},
    {IDB_LINK_R_TO_L, {{120, 44}, S::Plain, T::None, T::None, I::ArrowLeft}},
    {IDB_STRIP_POL, {{50, 22}, S::Plain, T::ButtonPolarity, T::None, I::None}},
    {IDB_SYSTEM_MENU, {{64, 28}, S::Plain, T::ButtonSystem, T::None, I::None}},
    {IDB_FILE_MENU, {{64, 28}, S::Plain, T::ButtonFile, T::None, I::None}},
    {IDB_LAYOUT_RESET, {{98, 28}, S::Plain, T::ButtonChannelType, T::None, I::None}},
    {IDB_LINK, {{56, 28}, S::Plain, T::ButtonLink, T::None, I::None}},
    {IDB_MIXER, {{58, 28}, S::Plain, T::ButtonMixer, T::None, I::None}},
    {IDB_EQ_RESET, {{86, 26}, S::Plain, T::ButtonEqReset, T::None, I::None}},
    {IDB_EQ_BYPASS, {{86, 26}, S::Plain, T::ButtonEqBypass, T::None, I::None}},
    {IDB_UNIT_CM, {{42, 22}, S::Plain, T::ButtonCm, T::None, I::None}},
    {IDB_UNIT_MS, {{42, 22}, S::Plain, T::ButtonMs, T::None, I::None}},
    {IDB_UNIT_INCH, {{44, 22}, S::Plain, T::ButtonInch, T::None, I::None}},
    {IDB_BAND_BYPASS, {{30, 18}, S::Plain, T::ButtonBandBypass, T::None, I::None}},
    {IDB_EQ_ALL_BYPASS, {{96, 26}, S::Plain, T::ButtonAllBypass, T::None, I::None}},
    {IDB_EQ_MODE, {{96, 26}, S::Plain, T::ButtonPeq, T::ButtonGeq, I::None}},
    {IDB_EQ_PANEL_RESET, {{96, 26}, S::Plain, T::ButtonEqReset, T::None, I::None}},
    {IDB_DIALOG_OK, {{84, 28}, S::Primary, T::ButtonOk, T::None, I::None}},
    {IDB_DIALOG_CANCEL, {{84, 28}, S::Plain, T::ButtonCancel, T::None, I::None}},
    {IDB_SLOT_OPEN_FILE, {{110, 30}, S::Plain, T::ButtonOpenFile, T::None, I::None}},
    {IDB_SLOT_SAVE_FILE, {{110, 30}, S::Plain, T::ButtonSaveFile, T::None, I::None}},
    {IDB_OPTION_PROGRAM, {{110, 26}, S::Plain, T::ButtonSingleProgram, T::None, I::None}},
    {IDB_OPTION_ALL_SLOTS, {{110, 26}, S::Plain, T::ButtonAllSlots, T::None, I::None}},
};

// ids points at an array read as row.ids[language] for languages 0 and 1.
struct ThreeStateRow {
    const ThreeStateIds* ids;  // [language]
    FaceDesign design;
};

// Buttons drawn in three states, one picture set per language.
const ThreeStateRow kThreeState[] = {
    {kUpgradeStartIds, {{120, 32}, S::Primary, T::ButtonStartUpdate, T::None, I::None}},
    {kUpgradeFactoryResetIds, {{120, 32}, S::Plain, T::ButtonFactoryReset, T::None, I::None}},
    {kUpgradeCloseIds, {{120, 32}, S::Plain, T::ButtonClose, T::None, I::None}},
    {kUpgradeHiddenCloseIds, {{120, 32}, S::Plain, T::ButtonClose, T::None, I::None}},
    {kUpgradeChooseIds, {{70, 24}, S::Plain, T::ButtonBrowse, T::None, I::None}},
    {kChannelTypeDefaultIds, {{96, 30}, S::Primary, T::ButtonDefaultTypes, T::None, I::None}},
    {kChannelTypeEmptyIds, {{96, 30}, S::Plain, T::ButtonEmptyTypes, T::None, I::None}},
    {kChannelTypeCancelIds, {{96, 30}, S::Plain, T::ButtonCancel, T::None, I::None}},
};

// vertical is true for the tall EQ and strip faders and false for the wide mixer, master and
// volume ones.
struct FaderRow {
    int id;
    QSize size;
    FaderPart part;
    bool vertical;
};

using P = FaderPart;

const FaderRow kFaders[] = {
    {IDB_EQ_FADER, {24, 128}, P::Channel, true},
    {IDB_EQ_FADER_ACTIVE, {24, 128}, P::ActiveChannel, true},
    {IDB_EQ_THUMB, {22, 10}, P::Thumb, true},
    {IDB_EQ_THUMB_ACTIVE, {22, 10}, P::ActiveThumb, true},
    {IDB_MIX_FADER, {62, 14}, P::Channel, false},
    {IDB_MIX_FADER_ACTIVE, {62, 14}, P::ActiveChannel, false},
    {IDB_MIX_THUMB, {12, 12}, P::Thumb, false},
    {IDB_MIX_THUMB_ACTIVE, {12, 12}, P::ActiveThumb, false},
    {IDB_MIX_WIDE_FADER, {80, 14}, P::Channel, false},
    {IDB_MIX_WIDE_FADER_ACTIVE, {80, 14}, P::ActiveChannel, false},
    {IDB_STRIP_FADER, {24, 92}, P::Channel, true},
    {IDB_STRIP_FADER_ACTIVE, {24, 92}, P::ActiveChannel, true},
    {IDB_STRIP_THUMB, {22, 10}, P::Thumb, true},
    {IDB_STRIP_THUMB_ACTIVE, {22, 10}, P::ActiveThumb, true},
    {IDB_MASTER_FADER, {96, 20}, P::Channel, false},
    {IDB_MASTER_FADER_ACTIVE, {96, 20}, P::ActiveChannel, false},
    {IDB_MASTER_THUMB, {10, 18}, P::Thumb, false},
    {IDB_MASTER_THUMB_ACTIVE, {10, 18}, P::ActiveThumb, false},
    {IDB_VOLUME_FADER, {220, 20}, P::Channel, false},
    {IDB_VOLUME_FADER_ACTIVE, {220, 20}, P::ActiveChannel, false},
    {IDB_VOLUME_THUMB, {10, 18}, P::Thumb, false},
    {IDB_VOLUME_THUMB_ACTIVE, {10, 18}, P::ActiveThumb, false},
};

// Each surface takes its size from its layout class, so both EQ variants share
// EqPanelLayout::kSize.
QSize SurfaceSize(SurfaceRef surface) {
    switch (surface) {
        case SurfaceRef::Main:
            return MainLayout::kSize;
        case SurfaceRef::Eq31:
        case SurfaceRef::Eq15:
            return EqPanelLayout::kSize;
        case SurfaceRef::Mixer:
            return MixerLayout::kSize;
        case SurfaceRef::Link:
            return DialogLayout::Size(DialogSurface::Link);
        case SurfaceRef::Upgrade:
            return DialogLayout::Size(DialogSurface::Upgrade);
        case SurfaceRef::ChannelType:
            return DialogLayout::Size(DialogSurface::ChannelType);
        case SurfaceRef::SourceVolume:
            return DialogLayout::Size(DialogSurface::SourceVolume);
        case SurfaceRef::SlotLoad:
            return DialogLayout::Size(DialogSurface::SlotLoad);
        case SurfaceRef::SlotSave:
            return DialogLayout::Size(DialogSurface::SlotSave);
        case SurfaceRef::About:
            return DialogLayout::Size(DialogSurface::About);
        case SurfaceRef::Transfer:
            return DialogLayout::Size(DialogSurface::Transfer);
    }
    // Reached only for a value outside the enumerators handled above; the entry then gets an empty
    // size.
    return {};
}

class Builder {
public:
    void Add(const BitmapEntry& e) {
        // Pictures shared by two states (hover and pressed of the channel-type buttons) are one id.
        if (std::none_of(entries_.begin(), entries_.end(),
                         [&](const BitmapEntry& x) { return x.id == e.id; })) {
            entries_.push_back(e);
        }
    }
    void Face(int id, const FaceDesign& design, FaceState state, int language) {
        BitmapEntry e;
        e.id = id;
        e.size = design.size;
        e.art = Art::Face;
        e.language = language;
        e.face = design;
        e.state = state;
        Add(e);
    }
    // Moves the entries out, so it is called once, at the end of Build.
    std::vector<BitmapEntry> Take() { return std::move(entries_); }

private:
    std::vector<BitmapEntry> entries_;
};

// Surfaces are added first, then families, three-state buttons, connect buttons, faders and single
// pictures; with first-wins deduplication an id in two tables keeps the earlier table's meaning.
std::vector<BitmapEntry> Build() {
    Builder b;
    for (const SurfaceRow& row : kSurfaces) {
        BitmapEntry e;
        e.id = row.id;
        e.size = SurfaceSize(row.surface);
        e.art = Art::Surface;
        e.language = row.language;
        e.surface = row.surface;
        b.Add(e);
    }
    for (const FamilyRow& row : kFamilies) {
        for (int s = 0; s < kFaceStates; ++s) {
            // Family faces get language -1 and one id for each state.
            b.Face(FaceId(row.base, static_cast<FaceState>(s)), row.design, static_cast<FaceState>(s), -1);
        }
    }
    for (const ThreeStateRow& row : kThreeState) {
        // Each language has its own ids, so the 8 rows make 48 Add calls, and fewer entries when
        // two states share an id.
        for (int language : {0, 1}) {
            const ThreeStateIds& ids = row.ids[language];
            b.Face(ids.normal, row.design, kFaceNormal, language);
            b.Face(ids.hover, row.design, kFaceHover, language);
            b.Face(ids.pressed, row.design, kFacePressed, language);
        }
    }
    for (int language : {0, 1}) {
        for (bool connected : {false, true}) {
            const FaceDesign design{{96, 28},
                                    FaceStyle::Plain,
                                    connected ? TextId::ButtonConnected : TextId::ButtonConnect,
                                    TextId::None,
                                    connected ? FaceIcon::LedOn : FaceIcon::LedOff};
            // Only two faces per language and connection state: hover at the base id, normal at
            // base + 1.
            const int a = ConnectBitmapBase(language, connected);
            b.Face(a + 1, design, kFaceNormal, language);
            b.Face(a, design, kFaceHover, language);
        }
    }
    for (const FaderRow& row : kFaders) {
        BitmapEntry e;
        e.id = row.id;
        e.size = row.size;
        e.art = Art::Fader;
        e.fader = {row.part, row.vertical};
        b.Add(e);
    }
    // One entry is reused: the empty and full bars share art and size, and the second Add changes
    // only id and full.
    BitmapEntry e;
    e.art = Art::Progress;
    e.size = {309, 14};
    e.id = IDB_PROGRESS_EMPTY;
    b.Add(e);
    e.id = IDB_PROGRESS_FULL;
    e.full = true;
    b.Add(e);
    // Reset so full and the other fields set above do not carry over; the logo, cursor and mask
    // then each overwrite only id, size and art.
    e = BitmapEntry{};
    e.id = IDB_GRAPH_LOGO;
    e.size = {567, 198};
    e.art = Art::Logo;
    b.Add(e);
    e.id = IDC_HAND;
    e.size = {32, 32};
    e.art = Art::Cursor;
    b.Add(e);
    e.id = IDB_ROUND_MASK;
    e.size = {24, 24};
    e.art = Art::Mask;
    b.Add(e);
    return b.Take();
}

}  // namespace

const std::vector<BitmapEntry>& BitmapCatalog::Entries() {
    // A function-local static, built on the first call; C++11 runs its initialisation exactly once
    // even when first calls come from several threads, and the reference stays valid for the rest
    // of the program.
    static const std::vector<BitmapEntry> entries = Build();
    return entries;
}

const BitmapEntry* BitmapCatalog::Find(int id) {
    // Maps an id to its position in Entries and is built on the first Find; emplace would keep the
    // first position of a repeated id, the same rule Builder applies.
    static const std::unordered_map<int, std::size_t> index = [] {
        std::unordered_map<int, std::size_t> map;
        const auto& all = Entries();
        for (std::size_t i = 0; i < all.size(); ++i) {
            map.emplace(all[i].id, i);
        }
        return map;
    }();
    const auto it = index.find(id);
    // A null pointer means the id is not in the catalog; otherwise the pointer is into the static
    // vector.
    return it == index.end() ? nullptr : &Entries()[it->second];
}
