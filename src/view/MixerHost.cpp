/*
 * Opens a single mixer window for the current channel when the mixer button is clicked, places it
 * near the first strip's header, and hands ownership to the view's modeless dialogs. A close
 * request is queued through CloseLater. Once the window is destroyed, the QPointer is null and the
 * next click builds a new one. Refresh and retext reach the window only while it is open.
 */
#include "view/MixerHost.h"

#include "controls/XPButton.h"
#include "view/ChannelStrip.h"
#include "view/ChannelStripsSection.h"
#include "view/LimiterDlg.h"
#include "view/ModelessDialogs.h"
#include "view/ViewIds.h"
#include "view/ZT350View.h"

MixerHost::MixerHost(CZT350View& view) : QObject(&view), view_(view) {
    setObjectName(QStringLiteral("MixerHost"));
    view_.AddPanel(this);
    connect(view_.Button(kIdMixer), &XPButton::clicked, this, [this] { OnMixerButton(); });
}

LimiterDlg* MixerHost::Mixer() const {
    return mixer_.data();
}

void MixerHost::OnMixerButton() {
    if (mixer_) {
        // Already open, perhaps behind the main window or minimised: bring it forward.
        mixer_->setWindowState(mixer_->windowState() & ~Qt::WindowMinimized);
        mixer_->show();
        mixer_->raise();
        mixer_->activateWindow();
        return;
    }
    auto* mixer = new LimiterDlg(view_, view_.CurrentChannel());
    // The close button asks the view, which destroys the window once the click is over.
    connect(mixer, &LimiterDlg::CloseRequested, this, [this, mixer] { view_.Modeless().CloseLater(mixer); });
    view_.Modeless().Adopt(mixer);
    const QPoint corner = view_.Strips().Strip(0).header->mapToGlobal(QPoint(0, 0));
    // With the header's top-left at (100, 600) on screen, the window goes to (300, 320).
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
