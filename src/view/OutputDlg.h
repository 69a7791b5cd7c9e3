#pragma once

#include <QWidget>
#include <array>

#include "model/OutputChannels.h"
#include "view/EqBandColumn.h"
#include "view/EqGroupActions.h"
#include "view/ViewPanel.h"

class BitmapSlider;
class CFilter;
class CKTV_OutData;
class ChannelLinking;
class CZT350View;
class EqPanelKeys;
class NumEdit;
class XPButton;

// The EQ panel of the current output channel, in the frame below the response graph: a column per
// band (31, or 15 for channels 6 and 7) with the band number, frequency, Q and gain entries, a gain
// fader and a "BY" button. Every band edit is repeated on the same band of the channels linked to
// the current one and redrawn on the graph. The panel also runs the channel-wide EQ bypass, EQ
// reset and the PEQ/GEQ conversion (offered by its context menu), and the main view's EQ reset and
// EQ bypass buttons. Its parts: the band columns (EqBandColumn), the keyboard (EqPanelKeys) and the
// muted sends to the whole link group (EqGroupActions).
class OutputDlg : public QWidget, public ViewPanel {
    Q_OBJECT

public:
    static constexpr int kBands = OutputChannels::kFullBands;

    // Builds the panel in the view's EQ frame and attaches it to the view: channel selections,
    // refreshes, language switches, graph drags and the EQ reset and EQ bypass buttons reach it.
    OutputDlg(CZT350View& view, ChannelLinking& linking);

    // Every control from the current channel's record.
    void Refresh();
    // The 31-band or 15-band background for a channel.
    void LoadBackground(int channel);
    // The graph moved band i of the current channel.
    void SyncBand(int band);
    // All bands of the channel (and its link group) off, or back on.
    void ToggleEqBypass();
    // PEQ <-> GEQ after the question; the group's EQ is reset.
    void ConvertEqMode();
    // The main view's EQ reset button: after the question, the current channel (and, while linked,
    // its pair partner) reset with the group muted.
    void OnEqResetButton();
    // The EQ of every channel of the current group reset, the group muted around it.
    void ResetGroupEQ();
    void Retext(int language);

    // ViewPanel
    void ShowChannel(int channel) override;
    void RefreshPanel() override;
    void RetextPanel(int language) override;
    void OnGraphBand(int band) override;

    // For tests and the view.
    const EqBandColumn& Band(int band) const { return columns_[static_cast<std::size_t>(band)]; }
    int Channel() const { return channel_; }
    int VisibleBands() const { return visibleBands_; }
    int HighlightedBand() const { return highlightedBand_; }
    NumEdit* HighlightedEntry() const { return highlightedEntry_; }
    int EqMode() const { return eqMode_; }
    // The visible PEQ/GEQ control: shows the channel's mode, a click converts (after the question).
    XPButton* ModeButton() const { return modeButton_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void BuildColumn(int band);
    void OnFrequency(int band, int hz);
    void OnQ(int band, int code);
    void OnGainEntry(int band, int code);
    void OnFader(int band, int position);
    void OnBypass(int band);

    CKTV_OutData& Record() const;
    CFilter& Filter(int band) const;
    // After an edit of band i: its graph item redrawn, its label and the entry highlighted.
    void AfterEdit(int band, NumEdit* entry);
    void ShowGainCode(int band, int code);
    void ShowBypassState(int band);
    void ShowEqBypass();
    void ShowEqMode();
    void ShowModeButton(int language);
    void ShowColumns();
    void Highlight(int band, NumEdit* entry);
    void BindFaders(int channel, bool bind);

    CZT350View& view_;
    EqGroupActions group_;
    EqPanelKeys* keys_ = nullptr;
    std::array<EqBandColumn, kBands> columns_{};
    XPButton* modeButton_ = nullptr;
    // The gain code each fader and gain entry show; a control reporting what it already shows is
    // not an edit (a bypassed band shows 0 dB but keeps its gain).
    std::array<int, kBands> shownGain_{};
    int channel_ = 0;
    int boundChannel_ = -1;
    int visibleBands_ = kBands;
    int backgroundBands_ = kBands;
    int highlightedBand_ = -1;
    NumEdit* highlightedEntry_ = nullptr;
    int eqBypass_ = 0;
    int eqMode_ = 0;
};
