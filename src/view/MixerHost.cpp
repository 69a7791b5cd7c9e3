#include "view/MixerHost.h"

#include "controls/XPButton.h"
#include "view/ChannelStrip.h"
#include "view/LimiterDlg.h"
#include "view/ViewIds.h"
#include "view/ZT350View.h"

MixerHost::MixerHost(CZT350View& view) : QObject(&view), view_(view) {
    setObjectName(QStringLiteral("MixerHost"));
    view_.AddPanel(this);
    view_.SetCommandHandler(kIdMixer, [this] { OnMixerButton(); });
}

LimiterDlg* MixerHost::Mixer() const {
    return mixer_.data();
}

void MixerHost::OnMixerButton() {
    if (mixer_) {
        return;
    }
    auto* mixer = new LimiterDlg(view_, view_.CurrentChannel());
    // The close button posts message 1327; the view destroys the window when it arrives.
    connect(mixer, &LimiterDlg::CloseRequested, this, [this] { view_.PostToView(kMsgCloseMixer); });
    view_.AdoptModeless(kMsgCloseMixer, mixer);
    const QPoint corner = view_.Strip(0).header->mapToGlobal(QPoint(0, 0));
    mixer->move(corner + QPoint(kOffsetRight, -kOffsetUp));
    mixer_ = mixer;
    mixer->show();
}

void MixerHost::RefreshPanel() {
    if (mixer_) {
        mixer_->RefreshCells();
    }
}

void MixerHost::RetextPanel(int language) {
    if (mixer_) {
        mixer_->Retext(language);
    }
}
