/*
 * Owns every output channel's overlays, loads each from the settings at construction, and hands
 * them to the graph and to the measurement window, which the measurement command opens. Each
 * overlay change is saved for that channel and redrawn, and each band write refreshes the whole
 * view. The window deletes itself on close, so the QPointer becomes null and the next command
 * builds a new one.
 */
#include "view/MeasurementHost.h"

#include "graph/FStatic.h"
#include "view/MeasurementDlg.h"
#include "view/OverlaySettings.h"
#include "view/ViewIds.h"
#include "view/ZT350View.h"

MeasurementHost::MeasurementHost(CZT350View& view) : QObject(&view), view_(view) {
    setObjectName(QStringLiteral("MeasurementHost"));
    for (int c = 0; c < kOutputChannels; ++c) {
        overlays_.Channel(c) = OverlaySettings::Load(c);
    }
    view_.AddPanel(this);
    view_.Commands().SetHandler(kCmdMeasurement, [this] { OnMeasurementCommand(); });
    // Overlays are attached only when the view has a graph.
    if (CFStatic* graph = view_.Graph()) {
        graph->SetOverlays(&overlays_);
    }
}

MeasurementDlg* MeasurementHost::Dialog() const {
    return dialog_.data();
}

void MeasurementHost::OnMeasurementCommand() {
    if (dialog_) {
        dialog_->raise();
        dialog_->activateWindow();
        return;
    }
    auto* dialog = new MeasurementDlg(view_, overlays_);
    connect(dialog, &MeasurementDlg::overlayChanged, this, [this](int channel) {
        // Only the channel that changed is saved.
        OverlaySettings::Save(channel, overlays_.Channel(channel));
        view_.RedrawAllCurves();
    });
    // An import or an auto-EQ is one edit of the channel's bands: every panel and the graph show it.
    connect(dialog, &MeasurementDlg::bandsApplied, this, [this](int) { view_.RefreshAll(); });
    dialog_ = dialog;
    dialog->show();
}

void MeasurementHost::ShowChannel(int channel) {
    if (dialog_) {
        dialog_->ShowChannel(channel);
    }
}

void MeasurementHost::RetextPanel(int language) {
    if (dialog_) {
        dialog_->Retext(language);
    }
}
