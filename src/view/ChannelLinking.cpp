/*
 * Drives left/right channel linking from the view's link button. Once the link dialog is accepted
 * inside an edit scope, StartLinking builds pairs from the speaker types and mutes the master
 * output. It then joins each active pair's follower to its reference's group by copying records,
 * restores the master and locks the speaker types. The pair table, linked_ and shown_ are shared
 * by ShowChannel, which lights headers, and by EndLinking. EndLinking runs from the button or from
 * any full refresh.
 */
#include "view/ChannelLinking.h"

#include <array>

#include "controls/XPButton.h"
#include "model/ActionNames.h"
#include "model/KTV_Data.h"
#include "model/LinkGroupTable.h"
#include "platform/Dialogs.h"
#include "skin/MainLayout.h"
#include "skin/TextTable.h"
#include "view/CH_Link_Dlg.h"
#include "view/ChannelStrip.h"
#include "view/ChannelStripsSection.h"
#include "view/EditSession.h"
#include "view/ViewIds.h"
#include "view/ZT350View.h"

ChannelLinking::ChannelLinking(CZT350View& view) : QObject(&view), view_(view), commands_(view) {
    setObjectName(QStringLiteral("ChannelLinking"));
    view_.AddPanel(this);
    // The click itself toggles the button, but the linking methods then set its checked state.
    connect(view_.Button(kIdLink), &XPButton::clicked, this, [this] { OnLinkButton(); });
}

void ChannelLinking::SetHeader(int channel, bool checked) {
    // A channel number outside the strips has no header and is ignored.
    if (channel >= 0 && channel < MainLayout::kStrips) {
        view_.Strips().Strip(channel).header->setChecked(checked);
    }
}

void ChannelLinking::SetLinkButton(bool checked) {
    if (XPButton* button = view_.Button(kIdLink)) {
        button->setChecked(checked);
    }
}

void ChannelLinking::LockSpeakerTypes(bool locked) {
    for (int c = 0; c < MainLayout::kStrips; ++c) {
        view_.Strips().Strip(c).speakerType->setEnabled(!locked);
    }
    if (XPButton* reset = view_.Button(kIdLayoutReset)) {
        reset->setVisible(!locked);
    }
}

int ChannelLinking::BuildLinkPairs() {
    // Each output channel's speaker type code goes to Build, which returns the number of active
    // pairs.
    std::array<int, kOutputChannels> codes{};
    for (int c = 0; c < kOutputChannels; ++c) {
        codes[static_cast<std::size_t>(c)] = GetSpeakerType(c);
    }
    return pairs_.Build(codes);
}

void ChannelLinking::OnLinkButton() {
    if (linked_) {
        EndLinking();
        return;
    }
    // The click has checked the button; it stays checked only once linking has begun.
    SetLinkButton(false);
    CH_Link_Dlg dialog(&view_, kLinkTitleFront);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    EditScope action(&view_.Edits(), action_names::kLinkCopy);
    StartLinking(dialog.Direction());
}

bool ChannelLinking::StartLinking(int direction) {
    // With no pair the button is unchecked and linked_ stays false, so nothing has changed.
    if (BuildLinkPairs() == 0) {
        Dialogs::Information(view_.window(), TextTable::Text(TextId::MsgNoLinkPair, g_nLanguage.load()));
        SetLinkButton(false);
        return false;
    }
    SetLinkButton(true);
    linked_ = true;
    // The copies go to the unit unbroken.
    commands_.Together([&] {
        // The unit stays silent while the copies arrive.
        const std::uint8_t master = commands_.MuteMaster();
        for (int k = 0; k < LinkPairs::kPairs; ++k) {
            const LinkPairs::Pair& p = pairs_.At(k);
            if (p.active == 0) {
                continue;
            }
            // Example: with kLinkRightToLeft and a pair left 2, right 3, channel 3 is the
            // reference and channel 2 joins its group.
            const int reference = direction == kLinkRightToLeft ? p.right : p.left;
            const int follower = direction == kLinkRightToLeft ? p.left : p.right;
            JoinGroup(LinkGroups().GetGroup(reference), follower);
        }
        const int current = view_.CurrentChannel();
        if (const int k = pairs_.PairOf(current); k >= 0) {
            SetHeader(pairs_.At(k).left, true);
            SetHeader(pairs_.At(k).right, true);
        }
        shown_ = current;
        commands_.RestoreMaster(master);
    });
    LockSpeakerTypes(true);
    return true;
}

void ChannelLinking::JoinGroup(int group, int channel) {
    LinkGroupTable& groups = LinkGroups();
    // A channel already in the group gets no copy, so a second join of the same channel does
    // nothing.
    if (groups.GetGroup(channel) == group) {
        return;
    }
    groups.SetGroup(channel, group);
    // Every other member is copied onto the channel in turn, so with several members the
    // highest-numbered one is copied last and wins.
    for (int i = 0; i < kOutputChannels; ++i) {
        if (i != channel && groups.GetGroup(i) == group) {
            CopyChannel(i, channel);
        }
    }
    // Only affected views refresh: the crossover panel if the channel is selected, its strip if it
    // has one, and all curves.
    if (channel == view_.CurrentChannel()) {
        view_.RefreshCrossoverPanel();
    }
    if (channel < MainLayout::kStrips) {
        view_.Strips().Strip(channel).ShowRecord(view_.Program().GetOutput(channel));
    }
    view_.RedrawAllCurves();
}

void ChannelLinking::CopyChannel(int from, int to) {
    view_.Program().GetOutput(to).CopyFrom(view_.Program().GetOutput(from));
    commands_.QueueChannelBlock(to, true);
}

void ChannelLinking::EndLinking() {
    const int current = view_.CurrentChannel();
    // Only the partner's header is unlit; the current channel's header stays lit because it is
    // still selected.
    if (const int partner = pairs_.PartnerOf(current); partner >= 0 && partner != current) {
        SetHeader(partner, false);
    }
    LinkGroups().ResetGroups();
    pairs_.Clear();
    LockSpeakerTypes(false);
    SetLinkButton(false);
    linked_ = false;
}

void ChannelLinking::ShowChannel(int channel) {
    if (linked_) {
        // The previous pair's headers go out before the new pair is lit; while unlinked, only
        // shown_ is tracked.
        if (const int k = pairs_.PairOf(shown_); k >= 0) {
            SetHeader(pairs_.At(k).left, false);
            SetHeader(pairs_.At(k).right, false);
        }
        SetHeader(channel, true);
        if (const int partner = pairs_.PartnerOf(channel); partner >= 0) {
            SetHeader(partner, true);
        }
    }
    shown_ = channel;
}

void ChannelLinking::RefreshPanel() {
    // Any full refresh of the view ends linking, which clears the groups and pairs and unlocks the
    // speaker types.
    EndLinking();
}
