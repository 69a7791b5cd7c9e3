#pragma once

#include <QObject>
#include <QPointer>

#include "view/ViewPanel.h"

class CZT350View;
class LimiterDlg;

// The view's side of the input mixer: its button opens the one mixer window, which the view owns
// among its modeless dialogs and destroys when it asks to be closed; every full refresh of the view
// (read-back, speaker types, layout reset, file loads) is shown in it while it is open.
class MixerHost : public QObject, public ViewPanel {
    Q_OBJECT

public:
    // Distance of the new window's top-left corner from the first strip's header button.
    static constexpr int kOffsetRight = 200;
    static constexpr int kOffsetUp = 280;

    explicit MixerHost(CZT350View& view);

    void OnMixerButton();
    LimiterDlg* Mixer() const;

    // ViewPanel
    void ShowChannel(int /*channel*/) override {}
    void RefreshPanel() override;
    void RetextPanel(int language) override;

private:
    CZT350View& view_;
    QPointer<LimiterDlg> mixer_;
};
