#include "view/OutputDlg.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPointer>

#include "controls/BitmapSlider.h"
#include "controls/ControlId.h"
#include "controls/ControlIds.h"
#include "controls/FontStatic.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/XPButton.h"
#include "link/ConnectionSession.h"
#include "model/Filter.h"
#include "model/KTV_Data.h"
#include "model/LinkGroupTable.h"
#include "platform/Dialogs.h"
#include "skin/EqPanelLayout.h"
#include "skin/Skin.h"
#include "skin/TextTable.h"
#include "view/ChannelLinking.h"
#include "view/ControlValues.h"
#include "view/FaceSkin.h"
#include "view/MenuCommand.h"
#include "view/PopupMenu.h"
#include "view/ViewIds.h"
#include "view/ZT350View.h"

namespace {

constexpr int kLabelPixels = 12;
constexpr int kEntryPixels = 9;  // "20000" and "28.852" fit a 30-pixel column, condensed
constexpr int kEntryChars = 6;
const QColor kLabelGrey(200, 200, 200);
const QColor kLabelRed(255, 0, 0);

QString Text(TextId id, int language) {
    return TextTable::Text(id, language);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------------

OutputDlg::OutputDlg(CZT350View& view, ChannelLinking& linking)
    : QWidget(view.EqPanelFrame()), view_(view), linking_(linking), commands_(view) {
    setObjectName(QStringLiteral("OutputDlg"));
    setFixedSize(EqPanelLayout::kSize);
    setFocusPolicy(Qt::ClickFocus);
    move(0, 0);
    shownGain_.fill(kGainCodeZero);
    for (int band = 0; band < kBands; ++band) {
        BuildColumn(band);
    }
    Retext(g_nLanguage.load());

    view_.AddPanel(this);
    connect(view_.Button(kIdEqBypass), &XPButton::clicked, this, [this] { ToggleEqBypass(); });
    connect(view_.Button(kIdEqReset), &XPButton::clicked, this, [this] { OnEqResetButton(); });
    show();
}

void OutputDlg::BuildColumn(int band) {
    Column& c = columns_[static_cast<std::size_t>(band)];
    const auto place = [band](BandSlot slot) { return EqPanelLayout::Band(band, slot); };

    c.label = new FontStatic(kIdBandLabel + band, this);
    c.label->SetText(QString::number(band + 1));
    c.label->SetFontSize(kLabelPixels);
    c.label->SetTextColour(kLabelGrey);
    c.label->setGeometry(place(BandSlot::Number));

    // The frequency spin takes its range before the entry its type: its arrows step by 1 Hz
    // instead of snapping to the frequency grid.
    struct EntrySetup {
        NumEdit*& entry;
        NumSpin*& spin;
        int entryId;
        int spinId;
        BandSlot slot;
        int maximum;
        int minimum;
    };
    const EntrySetup entries[] = {
        {c.frequency, c.frequencySpin, kIdBandFrequency, kIdBandFrequencySpin, BandSlot::Frequency,
         kMaxFrequency, kMinFrequency},
        {c.q, c.qSpin, kIdBandQ, kIdBandQSpin, BandSlot::Q, kBandwidthCodeMax, 0},
        {c.gain, c.gainSpin, kIdBandGain, kIdBandGainSpin, BandSlot::Gain, kGainCodeMax, 0},
    };
    QFont entryFont = font();
    entryFont.setPixelSize(kEntryPixels);
    entryFont.setStretch(QFont::Condensed);
    entryFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.3);
    for (const EntrySetup& e : entries) {
        e.entry = new NumEdit(e.entryId + band, this);
        e.entry->setFont(entryFont);
        e.entry->setFrame(false);  // the picture draws the well
        e.entry->setTextMargins(0, 0, 0, 0);
        e.entry->setMaxLength(kEntryChars);
        e.entry->setAlignment(Qt::AlignCenter);
        e.entry->setGeometry(place(e.slot));
        e.spin = new NumSpin(e.spinId + band, this);
        e.spin->SetBuddy(e.entry);
        e.spin->hide();
    }
    c.frequencySpin->SetRange(kMinFrequency, kMaxFrequency);
    c.frequency->SetType(kTypeFrequency);
    c.q->SetType(kTypeQ);
    c.qSpin->SetRange(0, kBandwidthCodeMax);
    c.gain->SetType(kTypeScaled);
    c.gain->SetScale(0.1);
    c.gain->SetOffset(20.0);
    c.gainSpin->SetRange(0, kGainCodeMax);

    c.fader = new BitmapSlider(kIdBandFader + band, this);
    c.fader->SetVertical(true);
    const QMargins margins = EqPanelLayout::FaderMargins();
    c.fader->SetMargins(margins.left(), margins.right(), margins.top(), margins.bottom());
    c.fader->SetRange(0, kGainCodeMax);
    c.fader->SetDirect(false);  // +20 dB at the top
    c.fader->setGeometry(place(BandSlot::Fader));
    c.fader->SetPartner(c.gain);
    c.gain->SetPartner(c.fader);
    c.fader->SetValueMirrored(kGainCodeZero);

    c.bypass = new XPButton(kIdBandBypass + band, this);
    c.bypass->setCheckable(true);
    c.bypass->setFocusPolicy(Qt::NoFocus);
    c.bypass->setGeometry(place(BandSlot::Bypass));

    for (NumEdit* entry : {c.frequency, c.q, c.gain}) {
        entry->installEventFilter(this);
    }
    connect(c.frequencySpin, &NumSpin::committed, this, [this, band](int hz) { OnFrequency(band, hz); });
    connect(c.qSpin, &NumSpin::committed, this, [this, band](int code) { OnQ(band, code); });
    connect(c.gainSpin, &NumSpin::committed, this, [this, band](int code) { OnGainEntry(band, code); });
    connect(c.fader, &BitmapSlider::moved, this, [this, band](int position) { OnFader(band, position); });
    connect(c.fader, &BitmapSlider::settled, this, [this, band](int position) { OnFader(band, position); });
    c.fader->installEventFilter(this);
    connect(c.bypass, &XPButton::clicked, this, [this, band] { OnBypass(band); });
}

void OutputDlg::Retext(int language) {
    for (const Column& c : columns_) {
        FaceSkin::Apply(*c.bypass, IDB_BAND_BYPASS, language);
        c.fader->SetChannelBitmaps(Skin::Pixmap(IDB_EQ_FADER, language),
                                   Skin::Pixmap(IDB_EQ_FADER_ACTIVE, language));
        c.fader->SetThumbBitmaps(Skin::Pixmap(IDB_EQ_THUMB, language),
                                 Skin::Pixmap(IDB_EQ_THUMB_ACTIVE, language));
    }
    update();
}

// ---------------------------------------------------------------------------------------------
// The record
// ---------------------------------------------------------------------------------------------

CKTV_OutData& OutputDlg::Record() const {
    return view_.Program().GetOutput(channel_);
}

CFilter& OutputDlg::Filter(int band) const {
    return Record().GetBand(band);
}

template <typename Edit>
void OutputDlg::ForLinkedBand(int band, Edit edit) {
    for (int c = 0; c < kOutputChannels; ++c) {
        if (c != channel_ && LinkGroups().SameGroup(c, channel_)) {
            CKTV_OutData& other = view_.Program().GetOutput(c);
            if (band < other.GetBandCount()) {
                edit(other.GetBand(band));
            }
        }
    }
}

std::unique_lock<std::recursive_mutex> OutputDlg::LockLink() {
    ConnectionSession* session = view_.Session();
    return session != nullptr ? std::unique_lock(session->LinkLock())
                              : std::unique_lock<std::recursive_mutex>();
}

// ---------------------------------------------------------------------------------------------
// Showing the channel
// ---------------------------------------------------------------------------------------------

void OutputDlg::ShowChannel(int channel) {
    if (channel < 0 || channel >= kOutputChannels) {
        return;
    }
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
    backgroundBands_ = channel < kFirstShortChannel ? kBands : kShortBands;
    update();
}

void OutputDlg::BindFaders(int channel, bool bind) {
    CKTV_OutData& record = view_.Program().GetOutput(channel);
    for (int band = 0; band < kBands && band < record.GetBandCount(); ++band) {
        if (!bind) {
            record.GetBand(band).SetLinkedControl({});
            continue;
        }
        // The graph tells the band's gain code while its handle is dragged.
        QPointer<BitmapSlider> fader = columns_[static_cast<std::size_t>(band)].fader;
        record.GetBand(band).SetLinkedControl([fader](int code) {
            if (fader) {
                fader->SetValueMirrored(code);
            }
        });
    }
}

void OutputDlg::Refresh() {
    ShowEqBypass();
    ShowEqMode();
    if (boundChannel_ != channel_) {
        if (boundChannel_ >= 0) {
            BindFaders(boundChannel_, false);
        }
        BindFaders(channel_, true);
        boundChannel_ = channel_;
    }
    CKTV_OutData& record = Record();
    for (int band = 0; band < kBands && band < record.GetBandCount(); ++band) {
        const Column& c = columns_[static_cast<std::size_t>(band)];
        const CFilter& f = record.GetBand(band);
        ControlValues::ShowInSpin(*c.frequencySpin, f.GetFrequency());
        ControlValues::ShowInSpin(*c.qSpin, f.GetBandwidthCode());
        ShowGainCode(band, f.GetGainCode());
        ShowBypassState(band);
    }
    Highlight(-1, nullptr);
    ShowColumns();
}

void OutputDlg::ShowColumns() {
    visibleBands_ = channel_ < kFirstShortChannel ? kBands : kShortBands;
    for (int band = 0; band < kBands; ++band) {
        const Column& c = columns_[static_cast<std::size_t>(band)];
        const bool visible = band < visibleBands_;
        for (QWidget* w :
             std::initializer_list<QWidget*>{c.label, c.frequency, c.q, c.gain, c.fader, c.bypass}) {
            w->setVisible(visible);
        }
    }
}

void OutputDlg::ShowGainCode(int band, int code) {
    const Column& c = columns_[static_cast<std::size_t>(band)];
    ControlValues::ShowInSpin(*c.gainSpin, code);
    c.fader->SetValueMirrored(code);
    shownGain_[static_cast<std::size_t>(band)] = code;
}

void OutputDlg::ShowBypassState(int band) {
    const Column& c = columns_[static_cast<std::size_t>(band)];
    const bool off = Filter(band).IsFlatOrBypassed() != 0;
    c.bypass->setChecked(off);
    if (off) {
        // Shown at 0 dB; the stored gain stays for when the band is switched on again.
        ShowGainCode(band, kGainCodeZero);
    }
}

void OutputDlg::ShowEqBypass() {
    eqBypass_ = Record().UpdateAllFlat();
    if (XPButton* button = view_.Button(kIdEqBypass)) {
        button->setChecked(eqBypass_ != 0);
    }
}

void OutputDlg::ShowEqMode() {
    eqMode_ = Record().GetEQMode() != 0 ? 1 : 0;
    // In graphic mode the bands keep their frequencies and bandwidths.
    for (const Column& c : columns_) {
        c.frequency->setEnabled(eqMode_ == 0);
        c.q->setEnabled(eqMode_ == 0);
    }
}

void OutputDlg::Highlight(int band, NumEdit* entry) {
    if (highlightedBand_ != band && highlightedBand_ >= 0) {
        columns_[static_cast<std::size_t>(highlightedBand_)].label->SetTextColour(kLabelGrey);
    }
    if (band >= 0) {
        columns_[static_cast<std::size_t>(band)].label->SetTextColour(kLabelRed);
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
    const Column& c = columns_[static_cast<std::size_t>(band)];
    // A click into the entry reports too: an unchanged value is no edit.
    if (hz != Filter(band).GetFrequency()) {
        Filter(band).SetFrequency(hz, true);
        ForLinkedBand(band, [hz](CFilter& f) { f.SetFrequency(hz, true); });
    }
    AfterEdit(band, c.frequency);
}

void OutputDlg::OnQ(int band, int code) {
    const Column& c = columns_[static_cast<std::size_t>(band)];
    if (code != Filter(band).GetBandwidthCode()) {
        Filter(band).SetBandwidthCode(code);
        ForLinkedBand(band, [code](CFilter& f) { f.SetBandwidthCode(code); });
    }
    AfterEdit(band, c.q);
}

void OutputDlg::OnGainEntry(int band, int code) {
    const Column& c = columns_[static_cast<std::size_t>(band)];
    if (code != shownGain_[static_cast<std::size_t>(band)]) {
        c.fader->SetValueMirrored(code);
        shownGain_[static_cast<std::size_t>(band)] = code;
        Filter(band).SetGainCode(code);
        ForLinkedBand(band, [code](CFilter& f) { f.SetGainCode(code); });
        ShowBypassState(band);
        ShowEqBypass();
    }
    AfterEdit(band, c.gain);
}

void OutputDlg::OnFader(int band, int position) {
    const Column& c = columns_[static_cast<std::size_t>(band)];
    const int code = kGainCodeMax - position;
    // A fader reports its position when it takes the focus too; that is no edit.
    if (code != shownGain_[static_cast<std::size_t>(band)]) {
        ControlValues::ShowInSpin(*c.gainSpin, code);
        shownGain_[static_cast<std::size_t>(band)] = code;
        Filter(band).SetGainCode(code);
        ForLinkedBand(band, [code](CFilter& f) { f.SetGainCode(code); });
        ShowBypassState(band);
        ShowEqBypass();
    }
    AfterEdit(band, c.gain);
}

void OutputDlg::OnBypass(int band) {
    const Column& c = columns_[static_cast<std::size_t>(band)];
    CFilter& f = Filter(band);
    // The button shows whether the band is off; a click asks for the opposite.
    const int flat = f.IsFlatOrBypassed() != 0 ? 0 : 1;
    f.SetFlat(flat);
    const int off = f.IsFlatOrBypassed() != 0 ? 1 : 0;
    if (off != 0) {
        ShowBypassState(band);
    } else {
        ShowGainCode(band, f.GetGainCode());
        c.bypass->setChecked(false);
    }
    // Linked bands end in the same state, whatever their own state was.
    ForLinkedBand(band, [off](CFilter& other) { other.SetFlat(off); });
    ShowEqBypass();
    AfterEdit(band, nullptr);
}

void OutputDlg::SyncBand(int band) {
    if (band < 0 || band >= kBands || band >= Record().GetBandCount()) {
        return;
    }
    const Column& c = columns_[static_cast<std::size_t>(band)];
    const CFilter& f = Filter(band);
    const int hz = f.GetFrequency();
    const int q = f.GetBandwidthCode();
    const int gain = f.GetGainCode();
    ControlValues::ShowInSpin(*c.frequencySpin, hz);
    ControlValues::ShowInSpin(*c.qSpin, q);
    ShowGainCode(band, gain);
    ShowBypassState(band);
    ForLinkedBand(band, [&](CFilter& other) {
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
    const int wanted = eqBypass_ != 0 ? 0 : 1;
    record.SetBypassAll(wanted);
    if (wanted == 0 && record.UpdateAllFlat() != 0) {
        // Every band is at 0 dB: there is nothing to switch on.
        record.SetBypassAll(1);
        eqBypass_ = 1;
        if (XPButton* button = view_.Button(kIdEqBypass)) {
            button->setChecked(true);
        }
        return;
    }
    const int state = record.UpdateAllFlat();
    const std::uint8_t master = commands_.MuteMaster();
    for (int band = 0; band < kBands && band < record.GetBandCount(); ++band) {
        if (state == 0) {
            ShowGainCode(band, record.GetBand(band).GetGainCode());
        }
        ShowBypassState(band);
    }
    {
        auto lock = LockLink();
        const auto group = commands_.GroupOf(channel_);
        const ChannelCommands::MutedGroup muted = commands_.MuteGroup(channel_);
        for (int c : group) {
            if (c != channel_) {
                view_.Program().GetOutput(c).SetBypassAll(state);
            }
        }
        for (int c : group) {
            commands_.SendChannelBlock(c);
        }
        commands_.RestoreGroup(muted);
    }
    commands_.RestoreMaster(master);
    eqBypass_ = state;
    if (XPButton* button = view_.Button(kIdEqBypass)) {
        button->setChecked(state != 0);
    }
    view_.RedrawAllCurves();
}

void OutputDlg::ConvertEqMode() {
    const int mode = eqMode_ != 0 ? 0 : 1;
    const TextId question = mode != 0 ? TextId::MsgPeqToGeqQuestion : TextId::MsgGeqToPeqQuestion;
    if (!Dialogs::AskOkCancel(window(), Text(question, g_nLanguage.load()))) {
        return;
    }
    Record().SetEQMode(static_cast<std::uint8_t>(mode));
    ShowEqMode();
    ResetGroupEQ();
}

void OutputDlg::ResetGroupEQ() {
    {
        auto lock = LockLink();
        const ChannelCommands::MutedGroup muted = commands_.MuteGroup(channel_);
        for (int c : commands_.GroupOf(channel_)) {
            commands_.ResetChannelEQ(c);
        }
        Refresh();
        commands_.RestoreGroup(muted);
    }
    view_.RedrawAllCurves();
}

void OutputDlg::OnEqResetButton() {
    if (!Dialogs::AskOkCancel(window(), Text(TextId::MsgEqResetQuestion, g_nLanguage.load()))) {
        return;
    }
    {
        auto lock = LockLink();
        const ChannelCommands::MutedGroup muted = commands_.MuteGroup(channel_);
        commands_.ResetChannelEQ(channel_);
        if (const int partner = linking_.Partner(channel_); partner >= 0) {
            commands_.ResetChannelEQ(partner);
        }
        Refresh();
        commands_.RestoreGroup(muted);
    }
    view_.RedrawAllCurves();
}

void OutputDlg::contextMenuEvent(QContextMenuEvent* event) {
    const int language = g_nLanguage.load();
    QMenu menu(this);
    // The item names the mode the channel would change to.
    MenuCommand::Add(menu, Text(eqMode_ != 0 ? TextId::ButtonPeq : TextId::ButtonGeq, language), kIdEqMode);
    if (MenuCommand::Of(PopupMenu::Exec(menu, event->globalPos())) == kIdEqMode) {
        ConvertEqMode();
    }
    event->accept();
}

// ---------------------------------------------------------------------------------------------
// Keyboard
// ---------------------------------------------------------------------------------------------

int OutputDlg::BandOfFader(const QObject* watched) const {
    for (int band = 0; band < kBands; ++band) {
        if (columns_[static_cast<std::size_t>(band)].fader == watched) {
            return band;
        }
    }
    return -1;
}

void OutputDlg::FocusEntryAfter(NumEdit* entry) {
    // Along the frequency row, then the Q row, then the gain row, back to the frequency row.
    std::vector<NumEdit*> order;
    for (NumEdit* Column::*row : {&Column::frequency, &Column::q, &Column::gain}) {
        for (int band = 0; band < visibleBands_; ++band) {
            order.push_back(columns_[static_cast<std::size_t>(band)].*row);
        }
    }
    const auto at = std::find(order.begin(), order.end(), entry);
    if (at == order.end()) {
        return;
    }
    const std::size_t start = static_cast<std::size_t>(at - order.begin());
    // Entries disabled in graphic mode are passed over.
    for (std::size_t step = 1; step <= order.size(); ++step) {
        NumEdit* next = order[(start + step) % order.size()];
        if (next->isEnabled()) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

bool OutputDlg::HandleKey(QObject* watched, int key) {
    auto* entry = qobject_cast<NumEdit*>(watched);
    const int fader = BandOfFader(watched);
    switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Right: {
            if (fader < 0) {
                return false;
            }
            const int step = key == Qt::Key_Left ? -1 : 1;
            const int next = (fader + step + visibleBands_) % visibleBands_;
            columns_[static_cast<std::size_t>(next)].fader->SetFocusMark();
            return true;
        }
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (entry != nullptr) {
                FocusEntryAfter(entry);
            } else {
                setFocus(Qt::OtherFocusReason);
            }
            return true;
        case Qt::Key_Escape:
            setFocus(Qt::OtherFocusReason);
            return true;
        case Qt::Key_Tab:
            if (entry != nullptr && entry == columns_[static_cast<std::size_t>(visibleBands_ - 1)].gain) {
                view_.FocusFirstStripGain();
                return true;
            }
            return false;
        default:
            return false;
    }
}

bool OutputDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        return HandleKey(watched, static_cast<QKeyEvent*>(event)->key());
    }
    return QWidget::eventFilter(watched, event);
}
