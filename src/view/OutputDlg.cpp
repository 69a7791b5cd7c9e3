/*
 * Runs the EQ panel for one output channel: a column of entries, a fader and a bypass button for
 * each band, filled from the channel's record in the program. Control signals go to the On*
 * handlers. Each handler compares the reported value with what is stored or shown, writes a change
 * through LinkedEdits so linked channels get it too, then redraws the graph and highlights the
 * edited entry. Refresh reloads every control from the record and, when the channel changes, moves
 * the graph's drag callbacks to the new channel's faders. The gain shown per band is cached in
 * shownGain_, because a bypassed band shows 0 dB while keeping its stored gain.
 */
#include "view/OutputDlg.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QPointer>

#include "controls/BitmapSlider.h"
#include "controls/FontStatic.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/XPButton.h"
#include "graph/FStatic.h"
#include "model/ActionNames.h"
#include "model/Filter.h"
#include "model/KTV_Data.h"
#include "model/LinkedEdits.h"
#include "model/OutputChannels.h"
#include "platform/Dialogs.h"
#include "skin/EqPanelLayout.h"
#include "skin/Skin.h"
#include "skin/TextTable.h"
#include "view/ControlValues.h"
#include "view/EditSession.h"
#include "view/EqGroupActions.h"
#include "view/EqPanelKeys.h"
#include "view/FaceSkin.h"
#include "view/MenuCommand.h"
#include "view/PopupMenu.h"
#include "view/ViewIds.h"
#include "view/ZT350View.h"

namespace {

QString Text(TextId id, int language) {
    return TextTable::Text(id, language);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------------

OutputDlg::OutputDlg(CZT350View& view, ChannelLinking& linking)
    : QWidget(view.EqPanelFrame()), view_(view), group_(view, linking) {
    setObjectName(QStringLiteral("OutputDlg"));
    setFixedSize(EqPanelLayout::kSize);
    setFocusPolicy(Qt::ClickFocus);
    move(0, 0);
    // Filled before the columns are built, so that a fader reporting 0 dB is not taken as an edit
    // before the first Refresh.
    shownGain_.fill(kGainCodeZero);
    // Must exist before BuildColumn, which hands each column's entries and fader to it.
    keys_ = new EqPanelKeys(*this, view);
    for (int band = 0; band < kBands; ++band) {
        BuildColumn(band);
    }
    modeButton_ = new XPButton(kIdEqMode, this);
    modeButton_->setGeometry(EqPanelLayout::ModeButton());
    modeButton_->setFocusPolicy(Qt::NoFocus);
    connect(modeButton_, &XPButton::clicked, this, [this] { ConvertEqMode(); });
    // Runs after modeButton_ exists, so the mode button gets its text on this first pass.
    Retext(g_nLanguage.load());

    // Registers the panel so the view's channel selections, refreshes, language switches and graph
    // drags reach the ViewPanel overrides.
    view_.AddPanel(this);
    connect(view_.Button(kIdEqBypass), &XPButton::clicked, this, [this] { ToggleEqBypass(); });
    connect(view_.Button(kIdEqReset), &XPButton::clicked, this, [this] { OnEqResetButton(); });
    show();
}

void OutputDlg::BuildColumn(int band) {
    // The lambdas below capture the band index by value, so every column's signals go to the
    // handlers with its own band.
    EqBandColumn& c = columns_[static_cast<std::size_t>(band)];
    c = EqBandColumn::Build(this, band);
    keys_->WatchEntries(c);
    connect(c.frequencySpin, &NumSpin::committed, this, [this, band](int hz) { OnFrequency(band, hz); });
    connect(c.qSpin, &NumSpin::committed, this, [this, band](int code) { OnQ(band, code); });
    connect(c.gainSpin, &NumSpin::committed, this, [this, band](int code) { OnGainEntry(band, code); });
    // Both the live drag and the final position go to OnFader; the shownGain_ check there turns a
    // repeated position into no edit.
    connect(c.fader, &BitmapSlider::moved, this, [this, band](int position) { OnFader(band, position); });
    connect(c.fader, &BitmapSlider::settled, this, [this, band](int position) { OnFader(band, position); });
    keys_->WatchFader(c);
    connect(c.bypass, &XPButton::clicked, this, [this, band] { OnBypass(band); });
}

void OutputDlg::ShowModeButton(int language) {
    if (modeButton_ != nullptr) {
        // The label names the current mode: GEQ text when eqMode_ is nonzero, PEQ text otherwise.
        modeButton_->setText(Text(eqMode_ != 0 ? TextId::ButtonGeq : TextId::ButtonPeq, language));
    }
}

void OutputDlg::Retext(int language) {
    ShowModeButton(language);
    for (const EqBandColumn& c : columns_) {
        c.Reskin(language);
    }
    update();
}

// ---------------------------------------------------------------------------------------------
// The record
// ---------------------------------------------------------------------------------------------

CKTV_OutData& OutputDlg::Record() const {
    // Looked up on each call from channel_, so the panel never holds a reference into the
    // program's records.
    return view_.Program().GetOutput(channel_);
}

CFilter& OutputDlg::Filter(int band) const {
    return Record().GetBand(band);
}

// ---------------------------------------------------------------------------------------------
// Showing the channel
// ---------------------------------------------------------------------------------------------

void OutputDlg::ShowChannel(int channel) {
    // An out-of-range channel is ignored and channel_ keeps its value.
    if (channel < 0 || channel >= kOutputChannels) {
        return;
    }
    // Set before Refresh, which reads the record through channel_.
    channel_ = channel;
    Refresh();
    LoadBackground(channel);
    show();
}

void OutputDlg::RefreshPanel() {
    Refresh();
}

void OutputDlg::RetextPanel(int language) {
    Retext(language);
}

void OutputDlg::OnGraphBand(int band) {
    SyncBand(band);
}

void OutputDlg::LoadBackground(int channel) {
    backgroundBands_ = OutputChannels::BandsInUse(channel);
    update();
}

void OutputDlg::BindFaders(int channel, bool bind) {
    CKTV_OutData& record = view_.Program().GetOutput(channel);
    FilterFollowers& followers = view_.Graph()->Followers();
    // Bounded by the record's band count as well as kBands, because a 15-band channel has fewer
    // filters than the panel has columns.
    for (int band = 0; band < kBands && band < record.GetBandCount(); ++band) {
        if (!bind) {
            // Unbinding installs an empty callback, so the graph stops driving this panel's faders
            // for that channel.
            followers.Follow(record.GetBand(band), {});
            continue;
        }
        // The graph tells the band's gain code while its handle is dragged.
        QPointer<BitmapSlider> fader = columns_[static_cast<std::size_t>(band)].fader;
        followers.Follow(record.GetBand(band), [fader](int code) {
            if (fader) {
                fader->SetValueMirrored(code);
            }
        });
    }
}

void OutputDlg::Refresh() {
    ShowEqBypass();
    ShowEqMode();
    // Rebinding happens only when the channel changes and a graph exists. boundChannel_ starts at
    // -1, so the first call has nothing to unbind.
    if (boundChannel_ != channel_ && view_.Graph() != nullptr) {
        if (boundChannel_ >= 0) {
            BindFaders(boundChannel_, false);
        }
        BindFaders(channel_, true);
        boundChannel_ = channel_;
    }
    CKTV_OutData& record = Record();
    for (int band = 0; band < kBands && band < record.GetBandCount(); ++band) {
        const EqBandColumn& c = columns_[static_cast<std::size_t>(band)];
        const CFilter& f = record.GetBand(band);
        ControlValues::ShowInSpin(*c.frequencySpin, f.GetFrequency());
        ControlValues::ShowInSpin(*c.qSpin, f.GetBandwidthCode());
        ShowGainCode(band, f.GetGainCode());
        // Runs after ShowGainCode, so a band that is off ends up showing 0 dB instead of its
        // stored gain.
        ShowBypassState(band);
    }
    // Clears any highlighted band and entry left from the previous channel.
    Highlight(-1, nullptr);
    ShowColumns();
}

void OutputDlg::ShowColumns() {
    visibleBands_ = OutputChannels::BandsInUse(channel_);
    for (int band = 0; band < kBands; ++band) {
        // Columns from BandsInUse onward are hidden. On a 15-band channel, bands 15 to 30 are
        // hidden.
        columns_[static_cast<std::size_t>(band)].SetVisible(band < visibleBands_);
    }
}

void OutputDlg::ShowGainCode(int band, int code) {
    const EqBandColumn& c = columns_[static_cast<std::size_t>(band)];
    ControlValues::ShowInSpin(*c.gainSpin, code);
    c.fader->SetValueMirrored(code);
    // Records what the controls now show, so a later report of the same code from them is ignored.
    shownGain_[static_cast<std::size_t>(band)] = code;
}

void OutputDlg::ShowBypassState(int band) {
    const EqBandColumn& c = columns_[static_cast<std::size_t>(band)];
    const bool off = Filter(band).IsFlatOrBypassed() != 0;
    c.bypass->setChecked(off);
    if (off) {
        // Shown at 0 dB; the stored gain stays for when the band is switched on again.
        ShowGainCode(band, kGainCodeZero);
    }
}

void OutputDlg::ShowEqBypass() {
    // Reads back whether every band is flat, and keeps the result for ToggleEqBypass to invert.
    eqBypass_ = Record().UpdateAllFlat();
    if (XPButton* button = view_.Button(kIdEqBypass)) {
        button->setChecked(eqBypass_ != 0);
    }
}

void OutputDlg::ShowEqMode() {
    // Any nonzero stored mode counts as 1, so eqMode_ is always 0 or 1.
    eqMode_ = Record().GetEQMode() != 0 ? 1 : 0;
    ShowModeButton(g_nLanguage.load());
    // In graphic mode the bands keep their frequencies and bandwidths.
    for (const EqBandColumn& c : columns_) {
        c.frequency->setEnabled(eqMode_ == 0);
        c.q->setEnabled(eqMode_ == 0);
    }
}

void OutputDlg::Highlight(int band, NumEdit* entry) {
    // The old band is cleared only when a different band is asked for. After Highlight(3, gain)
    // and then Highlight(3, q), band 3 stays lit and only the gain entry loses its focus look.
    if (highlightedBand_ != band && highlightedBand_ >= 0) {
        columns_[static_cast<std::size_t>(highlightedBand_)].ShowHighlighted(false);
    }
    if (band >= 0) {
        columns_[static_cast<std::size_t>(band)].ShowHighlighted(true);
    }
    highlightedBand_ = band;
    if (highlightedEntry_ != nullptr && highlightedEntry_ != entry) {
        highlightedEntry_->SetFocusLook(false);
    }
    if (entry != nullptr) {
        entry->SetFocusLook(true);
    }
    highlightedEntry_ = entry;
}

void OutputDlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int language = g_nLanguage.load();
    // A channel using all kBands bands gets the 31-band image, and any other count gets the
    // 15-band image, each in the current language.
    const int id = backgroundBands_ == kBands ? ByLanguage(IDB_EQ31_EN, IDB_EQ31_ZH, language)
                                              : ByLanguage(IDB_EQ15_EN, IDB_EQ15_ZH, language);
    p.drawPixmap(0, 0, Skin::Pixmap(id, language));
}

// ---------------------------------------------------------------------------------------------
// Band edits
// ---------------------------------------------------------------------------------------------

void OutputDlg::AfterEdit(int band, NumEdit* entry) {
    view_.RedrawGraph(band);
    Highlight(band, entry);
}

void OutputDlg::OnFrequency(int band, int hz) {
    const EqBandColumn& c = columns_[static_cast<std::size_t>(band)];
    // A click into the entry reports too: an unchanged value is no edit.
    if (hz != Filter(band).GetFrequency()) {
        LinkedEdits::EditBand(view_.Program(), channel_, band,
                              [hz](CFilter& f) { f.SetFrequency(hz, true); });
    }
    AfterEdit(band, c.frequency);
}

void OutputDlg::OnQ(int band, int code) {
    const EqBandColumn& c = columns_[static_cast<std::size_t>(band)];
    if (code != Filter(band).GetBandwidthCode()) {
        LinkedEdits::EditBand(view_.Program(), channel_, band,
                              [code](CFilter& f) { f.SetBandwidthCode(code); });
    }
    AfterEdit(band, c.q);
}

void OutputDlg::OnGainEntry(int band, int code) {
    const EqBandColumn& c = columns_[static_cast<std::size_t>(band)];
    // The new value is compared with shownGain_ rather than the record, since a bypassed band
    // shows 0 dB while still storing a different gain.
    if (code != shownGain_[static_cast<std::size_t>(band)]) {
        // The fader is updated before the edit so both controls agree, and the cache is updated
        // too, so the fader's own report of this value is ignored.
        c.fader->SetValueMirrored(code);
        shownGain_[static_cast<std::size_t>(band)] = code;
        LinkedEdits::EditBand(view_.Program(), channel_, band, [code](CFilter& f) { f.SetGainCode(code); });
        // After the gain changes, the band's bypass button and the channel-wide bypass button are
        // recomputed from the record.
        ShowBypassState(band);
        ShowEqBypass();
    }
    AfterEdit(band, c.gain);
}

void OutputDlg::OnFader(int band, int position) {
    const EqBandColumn& c = columns_[static_cast<std::size_t>(band)];
    // The fader runs inverted: position 0 gives kGainCodeMax, and each step down lowers the code
    // by one.
    const int code = kGainCodeMax - position;
    // A fader reports its position when it takes the focus too; that is no edit.
    if (code != shownGain_[static_cast<std::size_t>(band)]) {
        ControlValues::ShowInSpin(*c.gainSpin, code);
        shownGain_[static_cast<std::size_t>(band)] = code;
        LinkedEdits::EditBand(view_.Program(), channel_, band, [code](CFilter& f) { f.SetGainCode(code); });
        ShowBypassState(band);
        ShowEqBypass();
    }
    AfterEdit(band, c.gain);
}

void OutputDlg::OnBypass(int band) {
    const EqBandColumn& c = columns_[static_cast<std::size_t>(band)];
    CFilter& f = Filter(band);
    // The button shows whether the band is off; a click asks for the opposite.
    const int flat = f.IsFlatOrBypassed() != 0 ? 0 : 1;
    f.SetFlat(flat);
    // The state is read back instead of assuming the request took effect, since IsFlatOrBypassed
    // also reports a band that is flat by its gain.
    const int off = f.IsFlatOrBypassed() != 0 ? 1 : 0;
    if (off != 0) {
        ShowBypassState(band);
    } else {
        // A band switched back on shows its stored gain again.
        ShowGainCode(band, f.GetGainCode());
        c.bypass->setChecked(false);
    }
    // Linked bands end in the same state, whatever their own state was.
    LinkedEdits::EditLinkedBands(view_.Program(), channel_, band,
                                 [off](CFilter& other) { other.SetFlat(off); });
    ShowEqBypass();
    AfterEdit(band, nullptr);
}

void OutputDlg::SyncBand(int band) {
    // Bands past the panel or the record are ignored. A band 20 reported on a 15-band channel
    // changes nothing.
    if (band < 0 || band >= kBands || band >= Record().GetBandCount()) {
        return;
    }
    const EqBandColumn& c = columns_[static_cast<std::size_t>(band)];
    const CFilter& f = Filter(band);
    const int hz = f.GetFrequency();
    const int q = f.GetBandwidthCode();
    const int gain = f.GetGainCode();
    ControlValues::ShowInSpin(*c.frequencySpin, hz);
    ControlValues::ShowInSpin(*c.qSpin, q);
    ShowGainCode(band, gain);
    ShowBypassState(band);
    // The graph has already written this band, so only the linked channels get its frequency,
    // bandwidth and gain copied to them.
    LinkedEdits::EditLinkedBands(view_.Program(), channel_, band, [&](CFilter& other) {
        other.SetFrequency(hz, true);
        other.SetBandwidthCode(q);
        other.SetGainCode(gain);
    });
    ShowEqBypass();
    Highlight(band, c.gain);
}

// ---------------------------------------------------------------------------------------------
// Channel-wide operations
// ---------------------------------------------------------------------------------------------

void OutputDlg::ToggleEqBypass() {
    CKTV_OutData& record = Record();
    // Asks for the opposite of the last shown channel-wide state.
    const int wanted = eqBypass_ != 0 ? 0 : 1;
    record.SetBypassAll(wanted);
    // Switching the EQ on when every band is at 0 dB still reads as all flat, so bypass is
    // restored and the button stays checked.
    if (wanted == 0 && record.UpdateAllFlat() != 0) {
        // Every band is at 0 dB: there is nothing to switch on.
        record.SetBypassAll(1);
        eqBypass_ = 1;
        if (XPButton* button = view_.Button(kIdEqBypass)) {
            button->setChecked(true);
        }
        return;
    }
    // The final state is read from the record, not taken from the request.
    const bool bypassed = record.UpdateAllFlat();
    // The callback refreshes the band controls inside the group send. Bands coming back on show
    // their stored gains before the bypass state is applied.
    group_.SendGroupBypass(channel_, bypassed, [&] {
        for (int band = 0; band < kBands && band < record.GetBandCount(); ++band) {
            if (!bypassed) {
                ShowGainCode(band, record.GetBand(band).GetGainCode());
            }
            ShowBypassState(band);
        }
    });
    eqBypass_ = bypassed ? 1 : 0;
    if (XPButton* button = view_.Button(kIdEqBypass)) {
        button->setChecked(bypassed);
    }
    view_.RedrawAllCurves();
}

void OutputDlg::ConvertEqMode() {
    // The edit scope is opened before the question is asked.
    EditScope action(&view_.Edits(), action_names::kEqMode);
    // Flips between 0 (PEQ) and 1 (GEQ). The question shown depends on the direction.
    const int mode = eqMode_ != 0 ? 0 : 1;
    const TextId question = mode != 0 ? TextId::MsgPeqToGeqQuestion : TextId::MsgGeqToPeqQuestion;
    if (!Dialogs::AskOkCancel(window(), Text(question, g_nLanguage.load()))) {
        return;
    }
    Record().SetEQMode(static_cast<std::uint8_t>(mode));
    ShowEqMode();
    // The group's EQ is reset after the new mode is stored, and the controls are refreshed through
    // ResetGroupEQ.
    ResetGroupEQ();
}

void OutputDlg::ResetGroupEQ() {
    // Refresh is passed as a callback, so the controls reload inside the group operation.
    group_.ResetGroupEQ(channel_, [this] { Refresh(); });
    view_.RedrawAllCurves();
}

void OutputDlg::OnEqResetButton() {
    EditScope action(&view_.Edits(), action_names::kEqReset);
    if (!Dialogs::AskOkCancel(window(), Text(TextId::MsgEqResetQuestion, g_nLanguage.load()))) {
        return;
    }
    // Resets the current channel together with its pair partner, and refreshes the controls inside
    // that operation.
    group_.ResetWithPartner(channel_, [this] { Refresh(); });
    view_.RedrawAllCurves();
}

void OutputDlg::contextMenuEvent(QContextMenuEvent* event) {
    const int language = g_nLanguage.load();
    QMenu menu(this);
    // The item names the mode the channel would change to.
    MenuCommand::Add(menu, Text(eqMode_ != 0 ? TextId::ButtonPeq : TextId::ButtonGeq, language), kIdEqMode);
    // Only the mode item can be chosen. A dismissed menu returns nullptr, which does not match
    // kIdEqMode.
    if (MenuCommand::Of(PopupMenu::Exec(menu, event->globalPos())) == kIdEqMode) {
        ConvertEqMode();
    }
    // Accepted, so the right-click does not also reach the parent frame.
    event->accept();
}
