#pragma once

#include <QObject>

class CZT350View;
class NumEdit;
class OutputDlg;
struct EqBandColumn;

// The EQ panel's keyboard: Left and Right move the focus mark from fader to fader (round the
// visible bands), Enter goes on along the entry rows (frequency, then Q, then gain) passing over
// disabled entries, Escape leaves the entry, and Tab from the last gain entry goes on to the first
// channel strip's gain. Watches a column's entries and fader as their event filter.
class EqPanelKeys : public QObject {
    Q_OBJECT

public:
    EqPanelKeys(OutputDlg& panel, CZT350View& view);

    void WatchEntries(const EqBandColumn& column);
    void WatchFader(const EqBandColumn& column);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool HandleKey(QObject* watched, int key);
    void FocusEntryAfter(NumEdit* entry);
    int BandOfFader(const QObject* watched) const;

    OutputDlg& panel_;
    CZT350View& view_;
};
