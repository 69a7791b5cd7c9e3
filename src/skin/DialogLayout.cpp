/*
 * Holds the fixed geometry of the small dialogs and builds each one's painted background
 * description. Size and Rect read two constant tables indexed by enum value, while SlotButton and
 * VolumeFader compute positions arithmetically. The builders call Rect and VolumeFader so that
 * painted captions and wells line up with where the controls sit. Surface builds every dialog's
 * SurfaceLayout once, on its first call, and then hands out references to that cached copy.
 */
#include "skin/DialogLayout.h"

#include <array>

namespace {

// One size per DialogSurface, in the enum's order. Size indexes this table by the enum's integer
// value, so reordering the enum means reordering these rows.
constexpr std::array<QSize, static_cast<int>(DialogSurface::Count)> kSizes = {{
    {500, 228},  // Link
    {429, 185},  // Upgrade
    {360, 160},  // ChannelType
    {420, 190},  // SourceVolume
    {520, 220},  // SlotLoad
    {520, 220},  // SlotSave
    {348, 171},  // About
    {329, 49},   // Transfer
}};

// One rectangle per DialogSlot, in the enum's order, given as x, y, width and height on the
// dialog's background.
constexpr std::array<QRect, static_cast<int>(DialogSlot::Count)> kSlots = {{
    {40, 64, 120, 44},    // LinkLeftToRight
    {40, 120, 120, 44},   // LinkRightToLeft
    {300, 184, 84, 28},   // LinkOk
    {396, 184, 84, 28},   // LinkCancel
    {62, 20, 272, 22},    // UpgradePath
    {344, 19, 70, 24},    // UpgradeChoose
    {14, 58, 401, 20},    // UpgradeStatus
    {14, 86, 401, 18},    // UpgradeProgress
    {14, 138, 120, 32},   // UpgradeStart
    {154, 138, 120, 32},  // UpgradeFactoryReset
    {295, 138, 120, 32},  // UpgradeClose
    {20, 26, 320, 48},    // ChannelTypeQuestion
    {24, 108, 96, 30},    // ChannelTypeDefault
    {132, 108, 96, 30},   // ChannelTypeEmpty
    {240, 108, 96, 30},   // ChannelTypeCancel
    {390, 170, 110, 30},  // SlotFile
    {20, 172, 110, 26},   // SlotOptionProgram
    {136, 172, 110, 26},  // SlotOptionAllSlots
    {20, 78, 308, 20},    // AboutDeviceVersion
    {20, 102, 308, 20},   // AboutSoftwareVersion
    {20, 126, 308, 20},   // AboutThirdLine
    {10, 22, 309, 14},    // TransferProgress
}};

constexpr int kVolumeRows = 3;
// Maps a source volume table byte to its row on screen: bytes 0, 2 and 4 take rows 0, 1 and 2, and
// -1 marks bytes 1 and 3, which get no row.
constexpr std::array<int, 5> kVolumeRowOfByte = {0, -1, 1, -1, 2};
constexpr std::array<TextId, kVolumeRows> kVolumeLabels = {TextId::LabelSourcePlayer, TextId::LabelSourceRca,
                                                           TextId::LabelSourceBluetooth};

// Rows are 48 pixels apart, starting at y 40, so row 0 begins at 40 and row 2 at 136.
int VolumeRowY(int row) {
    return 40 + row * 48;
}

const int kLeft = Qt::AlignLeft | Qt::AlignVCenter;
const int kRight = Qt::AlignRight | Qt::AlignVCenter;

SurfaceLayout BuildLink() {
    SurfaceLayout s;
    s.base = SurfaceBase::Dialog;
    s.Decoration({0, 0, 500, 6}, Decor::TitleBand);
    s.Label({24, 18, 452, 28}, TextId::LabelLinkHeading, kLeft, LabelStyle::Heading);
    s.Line({24, 50, 476, 50}, Ink::Grid);
    const QRect l = DialogLayout::Rect(DialogSlot::LinkLeftToRight);
    const QRect r = DialogLayout::Rect(DialogSlot::LinkRightToLeft);
    // Each caption starts 18 pixels past its button's right edge and matches the button's height.
    // For LinkLeftToRight, right() is 159, so the caption sits at x 177, y 64.
    s.Label({l.right() + 18, l.y(), 300, l.height()}, TextId::LabelLinkLeftToRight, kLeft,
            LabelStyle::Caption);
    s.Label({r.right() + 18, r.y(), 300, r.height()}, TextId::LabelLinkRightToLeft, kLeft,
            LabelStyle::Caption);
    s.Line({24, 174, 476, 174}, Ink::Grid);
    return s;
}

SurfaceLayout BuildUpgrade() {
    SurfaceLayout s;
    s.base = SurfaceBase::Dialog;
    s.Decoration({0, 0, 429, 6}, Decor::TitleBand);
    const QRect path = DialogLayout::Rect(DialogSlot::UpgradePath);
    s.Label({14, path.y(), 44, path.height()}, TextId::LabelFile, kLeft, LabelStyle::Caption);
    s.Well(path);
    s.Well(DialogLayout::Rect(DialogSlot::UpgradeStatus), WellKind::Status);
    // The well is grown by a pixel on each side so that it frames the progress bar: {14, 86, 401,
    // 18} becomes {13, 85, 403, 20}.
    s.Well(DialogLayout::Rect(DialogSlot::UpgradeProgress).adjusted(-1, -1, 1, 1), WellKind::Readout);
    s.Label({14, 108, 401, 22}, TextId::LabelUpgradeHint, kLeft, LabelStyle::Dim);
    s.Line({14, 131, 415, 131}, Ink::Grid);
    return s;
}

SurfaceLayout BuildChannelType() {
    SurfaceLayout s;
    s.base = SurfaceBase::Dialog;
    s.Decoration({0, 0, 360, 6}, Decor::TitleBand);
    s.Line({20, 98, 340, 98}, Ink::Grid);
    return s;
}

SurfaceLayout BuildSourceVolume() {
    SurfaceLayout s;
    s.base = SurfaceBase::Dialog;
    s.Decoration({0, 0, 420, 6}, Decor::TitleBand);
    s.Frame({10, 20, 400, 158}, TextId::TitleSourceVolume);
    for (int byte : {0, 2, 4}) {
        const QRect fader = DialogLayout::VolumeFader(byte);
        // The row picks the caption text. The caption is 2 pixels taller than its fader at each
        // end, so a fader at y 50, height 20 gets a caption at y 48, height 24.
        const int row = kVolumeRowOfByte[static_cast<std::size_t>(byte)];
        s.Label({20, fader.y() - 2, 92, fader.height() + 4}, kVolumeLabels[static_cast<std::size_t>(row)],
                kRight, LabelStyle::Caption);
        s.Well(DialogLayout::VolumeEntry(byte));
    }
    return s;
}

SurfaceLayout BuildSlots(bool save) {
    SurfaceLayout s;
    s.base = SurfaceBase::Dialog;
    s.Decoration({0, 0, 520, 6}, Decor::TitleBand);
    s.Label({20, 12, 480, 30}, save ? TextId::TitleSlotSave : TextId::TitleSlotLoad, kLeft,
            LabelStyle::Heading);
    s.Frame({12, 44, 496, 116});
    s.Line({20, 162, 500, 162}, Ink::Grid);
    // Only the load dialog carries the hint line. In the save dialog the option slots sit in that
    // same strip, at y 172.
    if (!save) {
        s.Label({20, 170, 360, 30}, TextId::LabelSlotHint, kLeft, LabelStyle::Dim);
    }
    return s;
}

SurfaceLayout BuildAbout() {
    SurfaceLayout s;
    s.base = SurfaceBase::Dialog;
    s.Decoration({0, 0, 348, 6}, Decor::TitleBand);
    s.Decoration({20, 18, 200, 40}, Decor::Brand);
    s.Decoration({200, 14, 136, 50}, Decor::Wave);
    s.Line({20, 66, 328, 66}, Ink::Accent);
    return s;
}

SurfaceLayout BuildTransfer() {
    SurfaceLayout s;
    s.base = SurfaceBase::Dialog;
    s.Decoration({0, 0, 329, 4}, Decor::TitleBand);
    s.Well(DialogLayout::Rect(DialogSlot::TransferProgress).adjusted(-1, -1, 1, 1), WellKind::Readout);
    return s;
}

SurfaceLayout Build(DialogSurface surface) {
    SurfaceLayout s;
    switch (surface) {
        case DialogSurface::Link:
            s = BuildLink();
            break;
        case DialogSurface::Upgrade:
            s = BuildUpgrade();
            break;
        case DialogSurface::ChannelType:
            s = BuildChannelType();
            break;
        case DialogSurface::SourceVolume:
            s = BuildSourceVolume();
            break;
        case DialogSurface::SlotLoad:
            s = BuildSlots(false);
            break;
        case DialogSurface::SlotSave:
            s = BuildSlots(true);
            break;
        case DialogSurface::About:
            s = BuildAbout();
            break;
        case DialogSurface::Transfer:
        case DialogSurface::Count:
            s = BuildTransfer();
            break;
    }
    // The size always comes from kSizes, whatever the builder drew. Each builder's hard-coded
    // widths must therefore stay in step with that table.
    s.size = DialogLayout::Size(surface);
    return s;
}

}  // namespace

// Out-of-range values, Count included, give an empty QSize rather than reading past the table.
QSize DialogLayout::Size(DialogSurface surface) {
    const int i = static_cast<int>(surface);
    return (i >= 0 && i < static_cast<int>(DialogSurface::Count)) ? kSizes[static_cast<std::size_t>(i)]
                                                                  : QSize();
}

QRect DialogLayout::Rect(DialogSlot slot) {
    const int i = static_cast<int>(slot);
    return (i >= 0 && i < static_cast<int>(DialogSlot::Count)) ? kSlots[static_cast<std::size_t>(i)]
                                                               : QRect();
}

// Slots 1 to 6 fill a 3-by-2 grid of 150 x 40 buttons, 160 pixels apart across and 50 pixels down.
// For example, slot 5 is column 1, row 1, giving {184, 106, 150, 40}. Any other value gives an
// empty rect.
QRect DialogLayout::SlotButton(int slot) {
    if (slot < 1 || slot > 6) {
        return {};
    }
    const int column = (slot - 1) % 3;
    const int row = (slot - 1) / 3;
    return {24 + column * 160, 56 + row * 50, 150, 40};
}

// Byte 2 maps to row 1, whose top is 88, so its fader is {122, 98, 220, 20}. Bytes outside 0..4,
// and bytes 1 and 3, give an empty rect.
QRect DialogLayout::VolumeFader(int byte) {
    if (byte < 0 || byte >= static_cast<int>(kVolumeRowOfByte.size()) ||
        kVolumeRowOfByte[static_cast<std::size_t>(byte)] < 0) {
        return {};
    }
    return {122, VolumeRowY(kVolumeRowOfByte[static_cast<std::size_t>(byte)]) + 10, 220, 20};
}

// The entry sits 12 pixels right of the fader at the same y. For byte 2, right() is 341, so the
// entry is {353, 98, 44, 20}. An empty fader gives an empty entry.
QRect DialogLayout::VolumeEntry(int byte) {
    const QRect fader = VolumeFader(byte);
    return fader.isNull() ? QRect() : QRect(fader.right() + 12, fader.y(), 44, 20);
}

const SurfaceLayout& DialogLayout::Surface(DialogSurface surface) {
    // The lambda fills this function-local static on the first call, so each dialog is built only
    // once.
    static const std::array<SurfaceLayout, static_cast<int>(DialogSurface::Count)> surfaces = [] {
        std::array<SurfaceLayout, static_cast<int>(DialogSurface::Count)> all;
        for (int i = 0; i < static_cast<int>(DialogSurface::Count); ++i) {
            all[static_cast<std::size_t>(i)] = Build(static_cast<DialogSurface>(i));
        }
        return all;
    }();
    const int i = static_cast<int>(surface);
    // A surface out of range falls back to entry 0, the Link layout.
    return surfaces[static_cast<std::size_t>((i >= 0 && i < static_cast<int>(DialogSurface::Count)) ? i : 0)];
}
