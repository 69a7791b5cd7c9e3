/*
 * Builds the speaker-type popup from fixed tables of headings and items, each item taking its
 * checked and enabled state from a States array indexed by speaker-type code. ItemStates fills
 * that array from every channel's code and SpeakerTable::Conflicts. Build then lays out "Empty",
 * the Front and Rear submenus with their Left and Right groups, and the Center and Subwoofer
 * groups, giving each item the command kCmdSpeakerTypeFirst + code. CodeOfCommand maps a chosen
 * command back to its code. The tables are built once, on first use, as function-local statics.
 */
#include "view/SpeakerTypeMenu.h"

#include <QAction>

#include "skin/TextTable.h"
#include "view/MenuCommand.h"
#include "view/ViewIds.h"

namespace {

// One menu entry: its label and the code it selects, which also indexes the States array.
struct Item {
    TextId text;
    int code;
};

// Submenus by their heading, items in menu order.
struct Group {
    TextId heading;
    std::vector<Item> items;
};

// Front codes 1..12: Left is 1..6 and Right is 7..12, with the same six labels in each.
const std::vector<Group>& FrontGroups() {
    static const std::vector<Group> groups = {
        {TextId::MenuGroupLeft,
         {{TextId::MenuTweeter, 1},
          {TextId::MenuMidrange, 2},
          {TextId::MenuWoofer, 3},
          {TextId::MenuMidrangeTweeter, 4},
          {TextId::MenuMidrangeWoofer, 5},
          {TextId::MenuFull, 6}}},
        {TextId::MenuGroupRight,
         {{TextId::MenuTweeter, 7},
          {TextId::MenuMidrange, 8},
          {TextId::MenuWoofer, 9},
          {TextId::MenuMidrangeTweeter, 10},
          {TextId::MenuMidrangeWoofer, 11},
          {TextId::MenuFull, 12}}},
    };
    return groups;
}

// Rear offers only tweeter, woofer and full: Left is 13..15 and Right is 16..18.
const std::vector<Group>& RearGroups() {
    static const std::vector<Group> groups = {
        {TextId::MenuGroupLeft,
         {{TextId::MenuTweeter, 13}, {TextId::MenuWoofer, 14}, {TextId::MenuFull, 15}}},
        {TextId::MenuGroupRight,
         {{TextId::MenuTweeter, 16}, {TextId::MenuWoofer, 17}, {TextId::MenuFull, 18}}},
    };
    return groups;
}

const Group& CenterGroup() {
    static const Group group = {
        TextId::MenuGroupCenter,
        {{TextId::MenuTweeter, 19}, {TextId::MenuWoofer, 20}, {TextId::MenuFull, 21}}};
    return group;
}

const Group& SubwooferGroup() {
    static const Group group = {
        TextId::MenuGroupSubwoofer,
        {{TextId::MenuLeftSubwoofer, 22}, {TextId::MenuRightSubwoofer, 23}, {TextId::MenuSubwoofer, 24}}};
    return group;
}

// The menu's words are English in both interface languages.
QString Words(TextId id) {
    return TextTable::Text(id, kLangEnglish);
}

// The state is looked up by the item's code, so every code in the tables must be below
// SpeakerTable::kCodes. Only checked items are made checkable, so an unchecked item shows no check
// box at all.
void AddItem(QMenu& menu, const Item& item, const SpeakerTypeMenu::States& states) {
    QAction* action = MenuCommand::Add(menu, Words(item.text), kCmdSpeakerTypeFirst + item.code);
    const SpeakerTypeMenu::ItemState& s = states[static_cast<std::size_t>(item.code)];
    action->setCheckable(s.checked);
    action->setChecked(s.checked);
    action->setEnabled(s.enabled);
}

void AddGroup(QMenu& parent, const Group& group, const SpeakerTypeMenu::States& states) {
    QMenu* sub = parent.addMenu(Words(group.heading));
    for (const Item& item : group.items) {
        AddItem(*sub, item, states);
    }
}

}  // namespace

// Example: when choosing for channel 2 while channels 0 and 1 hold codes 1 and 7, codes 1 and 7
// come out checked and disabled, and every conflict of 1 and of 7 is disabled. The chosen
// channel's own code is checked and disabled, but its conflicts stay enabled, since changing that
// channel's type frees them.
SpeakerTypeMenu::States SpeakerTypeMenu::ItemStates(int channel, std::span<const int> channelCodes) {
    States states{};
    for (std::size_t k = 0; k < channelCodes.size(); ++k) {
        const int t = channelCodes[k];
        // Code 0 ("Empty") and out-of-range codes are skipped, so "Empty" always stays enabled.
        if (t <= 0 || t >= SpeakerTable::kCodes) {
            continue;
        }
        states[static_cast<std::size_t>(t)] = {true, false};
        if (static_cast<int>(k) == channel) {
            continue;
        }
        // A conflicting code is only disabled here, never checked; it keeps the checked flag
        // another channel may have given it.
        for (int excluded : SpeakerTable::Conflicts(t)) {
            states[static_cast<std::size_t>(excluded)].enabled = false;
        }
    }
    return states;
}

std::unique_ptr<QMenu> SpeakerTypeMenu::Build(const States& states, QWidget* parent) {
    auto menu = std::make_unique<QMenu>(parent);
    AddItem(*menu, {TextId::MenuSpeakerEmpty, 0}, states);
    QMenu* front = menu->addMenu(Words(TextId::MenuGroupFront));
    for (const Group& g : FrontGroups()) {
        AddGroup(*front, g, states);
    }
    QMenu* rear = menu->addMenu(Words(TextId::MenuGroupRear));
    for (const Group& g : RearGroups()) {
        AddGroup(*rear, g, states);
    }
    AddGroup(*menu, CenterGroup(), states);
    AddGroup(*menu, SubwooferGroup(), states);
    return menu;
}

// Example: kCmdSpeakerTypeFirst + 24 gives 24. Any command below kCmdSpeakerTypeFirst, or at
// kCmdSpeakerTypeFirst + kCodes or beyond, gives -1.
int SpeakerTypeMenu::CodeOfCommand(int command) {
    const int code = command - kCmdSpeakerTypeFirst;
    return code >= 0 && code < SpeakerTable::kCodes ? code : -1;
}
