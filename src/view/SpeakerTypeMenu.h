#pragma once

#include <QMenu>
#include <array>
#include <memory>
#include <span>

#include "view/SpeakerTable.h"

class QWidget;

// The popup of a strip's speaker-type button: "Empty" and the grouped types (Front / Rear, Left /
// Right, Center, Subwoofer), the same English words in both languages. Every type some channel
// already has is checked and disabled; for the other channels' types their conflicting types are
// disabled too, so no two channels drive one speaker.
class SpeakerTypeMenu {
public:
    struct ItemState {
        bool checked = false;
        bool enabled = true;
    };
    using States = std::array<ItemState, SpeakerTable::kCodes>;

    // Item states for choosing the type of `channel`, given every channel's code (channels 0..7).
    static States ItemStates(int channel, std::span<const int> channelCodes);

    // The menu with these states; each item carries command kCmdSpeakerTypeFirst + code.
    static std::unique_ptr<QMenu> Build(const States& states, QWidget* parent);

    // The speaker-type code of a chosen command; -1 when it is none.
    static int CodeOfCommand(int command);
};
