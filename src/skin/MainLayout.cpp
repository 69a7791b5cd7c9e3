#include "skin/MainLayout.h"

#include <array>

namespace {

constexpr int kTopBarHeight = 46;
constexpr int kLeftX = 4;
constexpr int kLeftWidth = 190;
constexpr int kCentreX = 198;
constexpr int kStripY = 558;
constexpr int kStripPitch = 154;
constexpr int kStripWidth = 150;
constexpr int kStripHeight = 124;

// Single controls, in MainSlot order.
constexpr std::array<QRect, static_cast<int>(MainSlot::Count)> kSlots = {{
    {168, 9, 64, 28},      // SystemMenu
    {236, 9, 64, 28},      // FileMenu
    {308, 9, 96, 28},      // Connect
    {468, 10, 26, 26},     // MasterOn
    {498, 13, 96, 20},     // MasterFader
    {598, 13, 52, 20},     // MasterEntry
    {710, 11, 98, 24},     // SourceSelector
    {900, 11, 84, 24},     // NoiseGateSelector
    {992, 9, 98, 28},      // LayoutReset
    {1096, 9, 56, 28},     // Link
    {1158, 9, 58, 28},     // Mixer
    {1222, 11, 24, 24},    // Minimise
    {1250, 11, 24, 24},    // Close
    {54, 96, 66, 20},      // HighPassFrequency
    {124, 96, 66, 20},     // LowPassFrequency
    {54, 120, 66, 20},     // HighPassType
    {124, 120, 66, 20},    // LowPassType
    {54, 144, 66, 20},     // HighPassSlope
    {124, 144, 66, 20},    // LowPassSlope
    {54, 556, 42, 22},     // UnitCm
    {98, 556, 42, 22},     // UnitMs
    {142, 556, 44, 22},    // UnitInch
    {54, 602, 134, 20},    // ProgramName
    {54, 626, 134, 20},    // FileTitle
    {10, 652, 86, 26},     // EqReset
    {102, 652, 86, 26},    // EqBypass
    {198, 50, 1049, 262},  // Graph
    {198, 316, 1049, 237}  // EqPanel
}};

// Strip parts relative to the strip's top-left corner, in StripSlot order.
constexpr std::array<QRect, static_cast<int>(StripSlot::Count)> kStripParts = {{
    {4, 4, 142, 22},    // Header
    {8, 28, 24, 92},    // Fader
    {84, 30, 60, 20},   // GainEntry
    {40, 58, 50, 22},   // OnOff
    {94, 58, 50, 22},   // Polarity
    {40, 90, 104, 24},  // SpeakerType
}};

// Speaker positions on the car: column 0..2 (left, centre, right) and row 0..5 (dash, front doors,
// rear doors, boot), by position index k (control 2700 + k).
struct Cell {
    int column;
    int row;
    int captionNumber;
};
constexpr std::array<Cell, MainLayout::kPositions> kCells = {{
    {0, 0, 1},   // FL tweeter, M&T
    {2, 0, 4},   // FR tweeter, M&T
    {0, 1, 2},   // FL midrange
    {2, 1, 5},   // FR midrange
    {0, 2, 3},   // FL woofer, M&WF, full
    {2, 2, 6},   // FR woofer, M&WF, full
    {0, 3, 7},   // RL tweeter
    {1, 3, 8},   // unused
    {0, 4, 9},   // RL woofer, full
    {2, 3, 10},  // RR tweeter
    {1, 4, 11},  // unused
    {2, 4, 12},  // RR woofer, full
    {0, 5, 13},  // left subwoofer
    {1, 5, 14},  // subwoofer
    {2, 5, 15},  // right subwoofer
    {1, 1, 16},  // centre woofer
    {1, 2, 17},  // centre full
    {1, 0, 18},  // centre tweeter
}};
constexpr std::array<int, 3> kCellX = {8, 68, 128};
constexpr std::array<int, 6> kCellY = {208, 258, 308, 376, 426, 490};
constexpr int kCellWidth = 60;

QRect CellRect(int position) {
    const Cell& c = kCells[static_cast<std::size_t>(position)];
    return {kCellX[static_cast<std::size_t>(c.column)], kCellY[static_cast<std::size_t>(c.row)], kCellWidth,
            44};
}

bool ValidChannel(int channel) {
    return channel >= 0 && channel < MainLayout::kStrips;
}

SurfaceLayout Build() {
    SurfaceLayout s;
    s.size = MainLayout::kSize;
    s.base = SurfaceBase::Window;
    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    const int right = Qt::AlignRight | Qt::AlignVCenter;
    const int centre = Qt::AlignCenter;

    // Top bar: program name, master section, source and noise gate.
    s.Decoration({0, 0, 1280, kTopBarHeight}, Decor::TopBar);
    s.Decoration({12, 6, 148, 34}, Decor::Brand);
    s.Label({408, 9, 56, 28}, TextId::LabelMaster, right, LabelStyle::Caption);
    s.Well(MainLayout::Rect(MainSlot::MasterEntry));
    s.Label({654, 9, 52, 28}, TextId::LabelSource, right, LabelStyle::Caption);
    s.Well(MainLayout::Rect(MainSlot::SourceSelector));
    s.Label({812, 9, 84, 28}, TextId::LabelNoiseGate, right, LabelStyle::Caption);
    s.Well(MainLayout::Rect(MainSlot::NoiseGateSelector));

    // Left column, upper: the crossover panel.
    s.Frame({kLeftX, 50, kLeftWidth, 122}, TextId::LabelCrossover);
    s.Label({54, 74, 66, 18}, TextId::LabelHighPass, centre, LabelStyle::Caption);
    s.Label({124, 74, 66, 18}, TextId::LabelLowPass, centre, LabelStyle::Caption);
    s.Label({8, 96, 44, 20}, TextId::LabelFrequency, left, LabelStyle::Dim);
    s.Label({8, 120, 44, 20}, TextId::LabelType, left, LabelStyle::Dim);
    s.Label({8, 144, 44, 20}, TextId::LabelSlope, left, LabelStyle::Dim);
    for (MainSlot slot : {MainSlot::HighPassFrequency, MainSlot::LowPassFrequency, MainSlot::HighPassType,
                          MainSlot::LowPassType, MainSlot::HighPassSlope, MainSlot::LowPassSlope}) {
        s.Well(MainLayout::Rect(slot));
    }

    // Left column, middle: the car with its speaker positions and the delay unit buttons.
    s.Frame({kLeftX, 178, kLeftWidth, 408}, TextId::LabelSpeakerLayout);
    s.Decoration({10, 200, 178, 342}, Decor::Car);
    for (int k = 0; k < MainLayout::kPositions; ++k) {
        s.Decoration(MainLayout::PositionButton(k).adjusted(-3, -3, 3, 3), Decor::SpeakerMark);
    }
    s.Label({8, 556, 44, 22}, TextId::LabelDelay, left, LabelStyle::Dim);

    // Left column, lower: program name, file title, EQ reset and bypass.
    s.Frame({kLeftX, 592, kLeftWidth, 90});
    s.Label({8, 602, 44, 20}, TextId::LabelProgramName, left, LabelStyle::Dim);
    s.Label({8, 626, 44, 20}, TextId::LabelFileTitle, left, LabelStyle::Dim);
    s.Well(MainLayout::Rect(MainSlot::ProgramName), WellKind::Readout);
    s.Well(MainLayout::Rect(MainSlot::FileTitle), WellKind::Readout);

    // Centre: the graph and the EQ panel paint themselves; the background frames them.
    s.Well(MainLayout::Rect(MainSlot::Graph).adjusted(-1, -1, 1, 1), WellKind::Plot);
    s.Frame(MainLayout::Rect(MainSlot::EqPanel).adjusted(-1, -1, 1, 1));

    // Right column: the curve toggles beside the graph.
    s.Frame({1249, 50, 28, 262});

    // Bottom: the channel strips with their gain scale (0, -20, -40, -60 dB).
    for (int i = 0; i < MainLayout::kStrips; ++i) {
        const QRect strip = MainLayout::Strip(i);
        s.Frame(strip);
        const QRect gain = MainLayout::StripPart(i, StripSlot::GainEntry);
        s.Label({strip.x() + 40, gain.y(), 42, gain.height()}, TextId::LabelGain, left, LabelStyle::Dim);
        s.Well(gain);
        const QRect fader = MainLayout::StripPart(i, StripSlot::Fader);
        const int travel = fader.height() - 2 * MainLayout::kStripFaderMargin - 10;
        for (int step = 0; step <= 3; ++step) {
            const int y = fader.y() + MainLayout::kStripFaderMargin + 5 + travel * step / 3;
            s.Line({fader.right() + 2, y, fader.right() + 5, y}, step == 0 ? Ink::Zero : Ink::Tick);
        }
    }
    return s;
}

}  // namespace

QRect MainLayout::Rect(MainSlot slot) {
    const int i = static_cast<int>(slot);
    return (i >= 0 && i < static_cast<int>(MainSlot::Count)) ? kSlots[static_cast<std::size_t>(i)] : QRect();
}

QRect MainLayout::Strip(int channel) {
    if (!ValidChannel(channel)) {
        return {};
    }
    return {kCentreX + channel * kStripPitch, kStripY, kStripWidth, kStripHeight};
}

QRect MainLayout::StripPart(int channel, StripSlot slot) {
    const int i = static_cast<int>(slot);
    if (!ValidChannel(channel) || i < 0 || i >= static_cast<int>(StripSlot::Count)) {
        return {};
    }
    return kStripParts[static_cast<std::size_t>(i)].translated(Strip(channel).topLeft());
}

QRect MainLayout::CurveToggle(int channel) {
    if (!ValidChannel(channel)) {
        return {};
    }
    return {1250, 56 + 36 * channel, 26, 30};
}

QRect MainLayout::PositionButton(int position) {
    if (position < 0 || position >= kPositions) {
        return {};
    }
    const QRect cell = CellRect(position);
    return {cell.x() + (cell.width() - 24) / 2, cell.y(), 24, 24};
}

QRect MainLayout::DelayEntry(int position) {
    if (position < 0 || position >= kPositions) {
        return {};
    }
    const QRect cell = CellRect(position);
    return {cell.x() + 4, cell.y() + 27, 52, 16};
}

int MainLayout::PositionCaptionNumber(int position) {
    if (position < 0 || position >= kPositions) {
        return 0;
    }
    return kCells[static_cast<std::size_t>(position)].captionNumber;
}

const SurfaceLayout& MainLayout::Surface() {
    static const SurfaceLayout surface = Build();
    return surface;
}
