#pragma once

#include <QObject>

#include "view/ChannelCommands.h"
#include "view/LinkPairs.h"
#include "view/ViewPanel.h"

class CZT350View;

// Linking of left and right channels with the view's link button: the pairs found from the speaker
// types, the copy of one side onto the other with the master output muted, the link groups every
// propagating edit follows, and the end of linking (by the button or by any full refresh). While
// linked the speaker types cannot change: their buttons are disabled and the layout reset hidden.
class ChannelLinking : public QObject, public ViewPanel {
    Q_OBJECT

public:
    explicit ChannelLinking(CZT350View& view);

    // Whether linking is on (the link button checked).
    bool IsLinked() const { return linked_; }
    // The partner of a channel in the first active pair that holds it; -1 when there is none.
    int Partner(int channel) const { return linked_ ? pairs_.PartnerOf(channel) : -1; }
    const LinkPairs& Pairs() const { return pairs_; }

    // The link button.
    void OnLinkButton();
    // The pairs from the current speaker types; the number of active pairs.
    int BuildLinkPairs();
    // Linking on with a copy direction (kLinkLeftToRight or kLinkRightToLeft) after the dialog;
    // false (and nothing changed) when no pair exists.
    bool StartLinking(int direction);
    void JoinGroup(int group, int channel);
    void CopyChannel(int from, int to);
    void EndLinking();

    // ViewPanel
    void ShowChannel(int channel) override;
    void RefreshPanel() override;
    void RetextPanel(int /*language*/) override {}

private:
    void SetHeader(int channel, bool checked);
    void SetLinkButton(bool checked);
    void LockSpeakerTypes(bool locked);

    CZT350View& view_;
    ChannelCommands commands_;
    LinkPairs pairs_;
    bool linked_ = false;
    int shown_ = 0;  // the channel last selected, whose pair's headers are lit
};
