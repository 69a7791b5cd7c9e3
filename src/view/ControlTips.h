#pragma once

#include <QObject>
#include <QString>

#include "view/ViewPanel.h"

class CZT350View;
class QWidget;

// Tooltips and accessible names for every control of the main window (its EQ panel included) and
// of the mixer, in the current language, from the text table. A tooltip says what the control
// sets, with its channel or band; a speaker position says which channel and speaker type it holds.
// The texts follow language switches and refreshes, and are worked out afresh just before a
// tooltip shows, so they never lag behind an edit.
class ControlTips : public QObject, public ViewPanel {
    Q_OBJECT

public:
    // Attaches itself to the view as a panel and gives every control its text at once.
    explicit ControlTips(CZT350View& view);

    // The tooltip of a control of the main window by its control id; empty for an id it does not
    // know (a decoration, not a control).
    QString MainTip(int id, int language) const;
    // The tooltip of a mixer control by its control id.
    static QString MixerTip(int id, int language);

    // Every control under `root` that has a text gets it (tooltip and accessible name); a control
    // that sets its own tooltip gets that as its accessible name.
    void Apply(QWidget& root, int language) const;

    // ViewPanel
    void ShowChannel(int /*channel*/) override {}
    void RefreshPanel() override;
    void RetextPanel(int language) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString TipFor(const QWidget& control, int language) const;

    CZT350View& view_;
};
