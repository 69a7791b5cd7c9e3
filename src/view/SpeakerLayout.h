#pragma once

#include <array>

#include "view/SpeakerTable.h"

class CZT350View;
class NumEdit;
class QLabel;
class NumSpin;
class XPButton;

// The car picture of the left column: a button per speaker position with a delay entry beside it,
// shown for the speaker types the channels have, and the three delay unit buttons under it. Also
// the channels' speaker types: their assignment with the presets a type brings, the layout reset,
// and which channel a position stands for.
class SpeakerLayout {
public:
    static constexpr int kPositions = SpeakerTable::kPositions;
    static constexpr int kUnits = 3;

    explicit SpeakerLayout(CZT350View& view);

    void Reskin(int language);

    // Every delay entry re-displays its value in the unit (0 ms, 1 cm, 2 inch); the unit's button
    // shows pressed, the other two released. The stored delays do not change.
    void SetDelayUnit(int unit);
    int DelayUnit() const { return unit_; }

    // Hides every position, then shows the position and delay entry of each type channels 0..6 have,
    // with the number of the channel that owns it on a badge beside the speaker.
    void ShowSpeakerPositions();
    // Each shown position's delay entry from the delay of the channel that owns the position.
    void RefreshDelays();
    // Highlights the position of a speaker-type code (none for "Empty").
    void Highlight(int code);

    void OnPositionClicked(int position);
    void OnDelayEntry(int position, int delay);

    // The speaker-type code of every output channel.
    std::array<int, 8> ChannelCodes() const;
    // The channel a speaker position's code stands for (the first of several), or kNoChannel.
    int FindChannelForPosition(int code) const;
    // The crossovers and mix levels a speaker type presets on a channel.
    void ApplySpeakerPreset(int code, int channel);
    // The speaker-type menu under a channel's type button; the chosen type is assigned.
    void ChooseSpeakerType(int channel, const XPButton& button);
    // Speaker-type assignment as the menu's command does it: one action, sent, presets applied.
    void AssignSpeakerType(int channel, int code);
    // The layout reset button: the channel-type question, then the reset it answers.
    void OnResetButton();
    // The layout reset with the answer of the channel-type question (kSpekDefault / kSpekEmpty).
    void ResetSpeakerLayout(int answer);

    XPButton* PositionButton(int k) const { return buttons_[static_cast<std::size_t>(k)]; }
    NumEdit* DelayEntry(int k) const { return entries_[static_cast<std::size_t>(k)]; }
    NumSpin* DelaySpin(int k) const { return spins_[static_cast<std::size_t>(k)]; }
    XPButton* UnitButton(int unit) const { return units_[static_cast<std::size_t>(unit)]; }
    QLabel* ChannelBadge(int k) const { return badges_[static_cast<std::size_t>(k)]; }

private:
    CZT350View& view_;
    std::array<XPButton*, kPositions> buttons_{};
    std::array<NumEdit*, kPositions> entries_{};
    std::array<NumSpin*, kPositions> spins_{};
    std::array<QLabel*, kPositions> badges_{};
    std::array<XPButton*, kUnits> units_{};
    int unit_ = 0;
};
