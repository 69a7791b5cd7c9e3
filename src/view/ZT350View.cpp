#include "view/ZT350View.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>

#include "controls/BitmapSlider.h"
#include "controls/ComBoxBtn.h"
#include "controls/ComBoxList.h"
#include "controls/ControlId.h"
#include "controls/FontStatic.h"
#include "controls/MsgBox.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/XPButton.h"
#include "controls/xSkinButton.h"
#include "graph/FStatic.h"
#include "graph/GraphIds.h"
#include "link/ConnectionSession.h"
#include "model/CommandFrame.h"
#include "model/DeviceImage.h"
#include "model/KTV_Data.h"
#include "model/LinkGroupTable.h"
#include "model/Messages.h"
#include "model/ModelMutex.h"
#include "model/ZT350Doc.h"
#include "platform/Dialogs.h"
#include "platform/QtMessageSink.h"
#include "skin/Skin.h"
#include "skin/TextTable.h"
#include "view/ChannelLinking.h"
#include "view/ControlValues.h"
#include "view/CrossoverPanel.h"
#include "view/DialogCommands.h"
#include "view/DisplayDlg.h"
#include "view/FaceSkin.h"
#include "view/InputSourceNameDlg.h"
#include "view/MasterSection.h"
#include "view/MenuCommand.h"
#include "view/MixerHost.h"
#include "view/ModelessDialogs.h"
#include "view/OutputDlg.h"
#include "view/PopupMenu.h"
#include "view/SPEKDlg.h"
#include "view/SpeakerLayout.h"
#include "view/SpeakerTypeMenu.h"
#include "view/SvolumeDLG.h"
#include "view/ViewIds.h"
#include "view/ViewPanel.h"

namespace {

constexpr int kGraphItemHighPass = 31;
constexpr int kGraphItemLowPass = 32;
constexpr int kGraphBands = 31;
constexpr int kTabFromDelayPosition = 5;  // the delay entry of position "CH6"
constexpr int kPresetIndexMax = 3;

// Top-bar and left-column buttons: id, place, picture family, checkable. The link, mixer and EQ
// buttons are connected by the panels that own those features.
struct ButtonPlace {
    int id;
    MainSlot slot;
    int face;
    bool checkable;
};
constexpr ButtonPlace kButtons[] = {
    {kIdSystemMenu, MainSlot::SystemMenu, IDB_SYSTEM_MENU, false},
    {kIdFileMenu, MainSlot::FileMenu, IDB_FILE_MENU, false},
    {kIdLayoutReset, MainSlot::LayoutReset, IDB_LAYOUT_RESET, false},
    {kIdLink, MainSlot::Link, IDB_LINK, true},
    {kIdMixer, MainSlot::Mixer, IDB_MIXER, false},
    {kIdEqReset, MainSlot::EqReset, IDB_EQ_RESET, false},
    {kIdEqBypass, MainSlot::EqBypass, IDB_EQ_BYPASS, true},
};

QString Text(TextId id) {
    return TextTable::Text(id, g_nLanguage.load());
}

// "Program (*.dsps)|*.dsps||" as Qt writes it: "*.dsps (*.dsps)".
QString QtFilter(std::string_view filter) {
    const QStringList parts =
        QString::fromUtf8(filter.data(), static_cast<qsizetype>(filter.size())).split('|');
    if (parts.size() < 2) {
        return {};
    }
    QString patterns = parts[1];
    patterns.replace(';', ' ');
    return QStringLiteral("%1 (%2)").arg(parts[0], patterns);
}

QString DefaultSuffix(FileDialog dialog) {
    switch (dialog) {
        case FileDialog::kSaveProgram:
            return QStringLiteral("dsps");
        case FileDialog::kSaveAllSlots:
            return QStringLiteral("dspa");
        default:
            return {};
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------------

CZT350View::CZT350View(CZT350Doc& doc, QWidget* parent) : QWidget(parent), doc_(doc) {
    setFixedSize(MainLayout::kSize);
    setFocusPolicy(Qt::ClickFocus);
    modeless_ = new ModelessDialogs(this);
    sink_ =
        std::make_unique<QtMessageSink>([this](unsigned message, std::uintptr_t wParam,
                                               std::intptr_t lParam) { OnPosted(message, wParam, lParam); });
    BuildControls();
    RegisterOwnCommands();
    // The EQ panel, linking and the mixer attach themselves as panels and to their buttons.
    auto* linking = new ChannelLinking(*this);
    new OutputDlg(*this, *linking);
    new MixerHost(*this);
    qApp->installEventFilter(this);
}

CZT350View::~CZT350View() {
    qApp->removeEventFilter(this);
    ShutdownLink();
    if (graph_ != nullptr) {
        graph_->SetNotifyWindow(nullptr);
    }
    dialogCommands_.reset();
    session_.reset();
    TheDeviceImage().SetMessageSink(nullptr);
}

void CZT350View::AttachBus(HidBus& bus, Clock& clock, ClaimStore& claims) {
    session_ = std::make_unique<ConnectionSession>(bus, clock, doc_, claims, *this, *sink_);
    dialogCommands_ = std::make_unique<DialogCommands>(*this);
}

XPButton* CZT350View::AddButton(int id, MainSlot slot, bool checkable) {
    auto* button = new XPButton(id, this);
    button->setGeometry(MainLayout::Rect(slot));
    button->setCheckable(checkable);
    button->setFocusPolicy(Qt::NoFocus);
    buttons_[id] = button;
    return button;
}

void CZT350View::BuildControls() {
    for (const ButtonPlace& b : kButtons) {
        AddButton(b.id, b.slot, b.checkable);
    }
    connect(buttons_[kIdSystemMenu], &XPButton::clicked, this, &CZT350View::OnSystemMenuButton);
    connect(buttons_[kIdFileMenu], &XPButton::clicked, this, &CZT350View::OnFileMenuButton);
    connect(buttons_[kIdLayoutReset], &XPButton::clicked, this, &CZT350View::OnLayoutResetButton);
    connect(AddButton(kIdConnect, MainSlot::Connect, false), &XPButton::clicked, this,
            &CZT350View::OnConnectButton);

    minimise_ = new xSkinButton(kIdMinimise, this);
    close_ = new xSkinButton(kIdClose, this);
    for (auto [button, slot] :
         {std::pair{minimise_, MainSlot::Minimise}, std::pair{close_, MainSlot::Close}}) {
        button->setGeometry(MainLayout::Rect(slot));
        button->SetShapeMask(Skin::Image(IDB_ROUND_MASK, 0), Qt::black);
        button->setFocusPolicy(Qt::NoFocus);
    }
    connect(minimise_, &xSkinButton::clicked, this, [this] { window()->showMinimized(); });
    connect(close_, &xSkinButton::clicked, this, &CZT350View::OnCloseButton);

    master_ = std::make_unique<MasterSection>(*this);
    crossover_ = std::make_unique<CrossoverPanel>(*this);
    layout_ = std::make_unique<SpeakerLayout>(*this);

    programName_ = new FontStatic(kIdProgramName, this);
    fileTitle_ = new FontStatic(kIdFileTitle, this);
    for (auto [label, slot] :
         {std::pair{programName_, MainSlot::ProgramName}, std::pair{fileTitle_, MainSlot::FileTitle}}) {
        label->setGeometry(MainLayout::Rect(slot));
        label->SetTextColour(Qt::white);
        label->SetFontSize(13);
    }

    graph_ = new CFStatic(this);
    ControlId::Assign(graph_, kGraphControlId);
    graph_->setGeometry(MainLayout::Rect(MainSlot::Graph));

    eqFrame_ = new QWidget(this);
    ControlId::Assign(eqFrame_, kIdEqFrame);
    eqFrame_->setGeometry(MainLayout::Rect(MainSlot::EqPanel));
    eqFrame_->setFocusPolicy(Qt::TabFocus);

    for (int i = 0; i < MainLayout::kStrips; ++i) {
        strips_[static_cast<std::size_t>(i)] = ChannelStrip::Build(this, i);
        ConnectStrip(i);
    }

    display_ = new DisplayDlg(this);
    msgBox_ = new CMsgBox(this);
    Reskin();
}

void CZT350View::ConnectStrip(int i) {
    const ChannelStrip& s = strips_[static_cast<std::size_t>(i)];
    connect(s.header, &XPButton::clicked, this, [this, i] { OnStripHeader(i); });
    connect(s.onOff, &XPButton::clicked, this, [this, i] { OnStripOn(i); });
    connect(s.polarity, &XPButton::clicked, this, [this, i] { OnPolarity(i); });
    connect(s.speakerType, &XPButton::clicked, this, [this, i] { OnSpeakerTypeButton(i); });
    connect(s.curveToggle, &XPButton::clicked, this, [this, i] { OnCurveToggle(i); });
    connect(s.gainSpin, &NumSpin::committed, this, [this, i](int step) { OnGainEntry(i, step); });
    // The fader's position now, not the one it reported: a fader also reports when it takes the
    // focus, possibly before a refresh has moved it to the stored value.
    BitmapSlider* fader = s.fader;
    connect(fader, &BitmapSlider::moved, this,
            [this, i, fader](int) { OnGainFader(i, fader->Position(), false); });
    connect(fader, &BitmapSlider::settled, this,
            [this, i, fader](int) { OnGainFader(i, fader->Position(), true); });
}

void CZT350View::RegisterOwnCommands() {
    SetCommandHandler(kCmdLanguage, [this] { SwitchLanguage(); });
    for (const int command : {kCmdSourceVolumeZh, kCmdSourceVolumeEn}) {
        SetCommandHandler(command, [this] { OnSourceVolume(); });
    }
    for (int code = 0; code < SpeakerTable::kCodes; ++code) {
        SetCommandHandler(kCmdSpeakerTypeFirst + code, [this, code] { AssignSpeakerType(current_, code); });
    }
}

void CZT350View::Reskin() {
    const int language = g_nLanguage.load();
    for (const ButtonPlace& b : kButtons) {
        FaceSkin::Apply(*buttons_[b.id], b.face, language);
    }
    ShowConnectButton();
    minimise_->SetBitmaps(Skin::Pixmap(IDB_MINIMISE, language),
                          Skin::Pixmap(FaceId(IDB_MINIMISE, kFaceHover), language),
                          Skin::Pixmap(FaceId(IDB_MINIMISE, kFacePressed), language));
    close_->SetBitmaps(Skin::Pixmap(IDB_CLOSE, language),
                       Skin::Pixmap(FaceId(IDB_CLOSE, kFaceHover), language),
                       Skin::Pixmap(FaceId(IDB_CLOSE, kFacePressed), language));
    master_->Reskin(language);
    layout_->Reskin(language);
    for (const ChannelStrip& s : strips_) {
        s.Reskin(language);
    }
}

void CZT350View::ShowConnectButton() {
    const int base = ConnectBitmapBase(g_nLanguage.load(), IsConnected());
    FaceSkin::ApplyPair(*buttons_[kIdConnect], base + 1, base, g_nLanguage.load());
}

// ---------------------------------------------------------------------------------------------
// Start-up
// ---------------------------------------------------------------------------------------------

void CZT350View::LoadOutputsFromImage() {
    ModelLock lock(ModelMutex());
    const auto live = TheDeviceImage().Live();
    for (int c = 0; c < kOutputChannels; ++c) {
        Program().GetOutput(c).ApplyImage(live.subspan(OutputBlockOffset(c)).first<OutBlock::kSize>());
    }
}

void CZT350View::OnInitialUpdate() {
    graph_->SetNotifyWindow(sink_.get());
    graph_->Attach(Program());
    closing_ = false;
    if (TheDeviceImage().MasterVolume() > kMasterVolumeMax) {
        TheDeviceImage().SetMasterVolume(kMasterVolumeMax);
        QueueGlobalCommand(kSysMaster, 0);
    }
    current_ = 0;
    SelectChannel(0);
    SetDelayUnit(kDelayUnitMs);
    Retext();
    LoadOutputsFromImage();
    RefreshAll();
    // No control has the keyboard before the user picks one, also once the window is shown.
    setFocus(Qt::OtherFocusReason);
    QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
    if (window() != nullptr) {
        window()->setWindowTitle(Text(TextId::TitleMainWindow));
    }
    if (session_) {
        session_->Start();
    }
}

CKTV_Data& CZT350View::Program() {
    return doc_.GetData();
}

// ---------------------------------------------------------------------------------------------
// Selection and refreshes
// ---------------------------------------------------------------------------------------------

void CZT350View::SelectChannel(int n) {
    if (n < 0 || n >= kOutputChannels) {
        return;
    }
    const int old = current_;
    layout_->Highlight(0);
    if (old >= 0 && old < MainLayout::kStrips) {
        strips_[static_cast<std::size_t>(old)].curveToggle->setChecked(
            curveVisible_[static_cast<std::size_t>(old)] != 0);
        strips_[static_cast<std::size_t>(old)].header->setChecked(false);
    }
    current_ = n;
    layout_->Highlight(GetSpeakerType(n));
    if (n < MainLayout::kStrips) {
        strips_[static_cast<std::size_t>(n)].curveToggle->setChecked(true);
        strips_[static_cast<std::size_t>(n)].header->setChecked(true);
    }
    selectionKind_ = kSelectOutput;
    selectedIndex_ = n;
    graph_->SelectOutput(n);
    graph_->SetViewMode(kGraphViewOutput);
    for (ViewPanel* panel : panels_) {
        panel->ShowChannel(n);
    }
    RefreshCrossoverPanel();
}

void CZT350View::RefreshAll() {
    master_->Refresh();
    for (int c = 0; c < MainLayout::kStrips; ++c) {
        const ChannelStrip& s = strips_[static_cast<std::size_t>(c)];
        s.ShowRecord(Program().GetOutput(c));
        s.curveToggle->setChecked(curveVisible_[static_cast<std::size_t>(c)] != 0);
    }
    RefreshStrips();
    for (ViewPanel* panel : panels_) {
        panel->RefreshPanel();
    }
    if (selectionKind_ == kSelectOutput && current_ < MainLayout::kStrips) {
        strips_[static_cast<std::size_t>(current_)].curveToggle->setChecked(true);
    }
    for (int c = 0; c < MainLayout::kStrips; ++c) {
        strips_[static_cast<std::size_t>(c)].header->setChecked(c == current_);
    }
    RefreshCrossoverPanel();
    RedrawAllCurves();
    SetSpeakerCaptions();
    ShowSpeakerPositions();
    ShowProgramName();
    SelectChannel(current_);
    RefreshSlotNames();
}

void CZT350View::RefreshStrips() {
    layout_->RefreshDelays();
    for (int c = 0; c < MainLayout::kStrips; ++c) {
        strips_[static_cast<std::size_t>(c)].ShowRecord(Program().GetOutput(c));
    }
}

void CZT350View::RefreshCrossoverPanel() {
    crossover_->Refresh();
}

void CZT350View::ShowSpeakerPositions() {
    layout_->ShowSpeakerPositions();
}

void CZT350View::SetSpeakerCaptions() {
    const int language = g_nLanguage.load();
    for (int c = 0; c < MainLayout::kStrips; ++c) {
        strips_[static_cast<std::size_t>(c)].speakerType->setText(
            TextTable::SpeakerTypeName(GetSpeakerType(c), language));
    }
}

bool CZT350View::CurveVisible(int channel) const {
    return channel >= 0 && channel < static_cast<int>(curveVisible_.size()) &&
           curveVisible_[static_cast<std::size_t>(channel)] != 0;
}

void CZT350View::RedrawGraph(int item) {
    graph_->Redraw(item);
}

void CZT350View::RedrawAllCurves() {
    graph_->Redraw(-1);
}

// ---------------------------------------------------------------------------------------------
// Commands to the unit
// ---------------------------------------------------------------------------------------------

bool CZT350View::IsConnected() const {
    return session_ && session_->Connected();
}

void CZT350View::QueueGlobalCommand(int code, int index) {
    if (!IsConnected()) {
        return;
    }
    std::lock_guard lock(session_->LinkLock());
    session_->Command().Push(BuildSystemWrite(code, index));
}

// ---------------------------------------------------------------------------------------------
// Controls
// ---------------------------------------------------------------------------------------------

void CZT350View::OnStripHeader(int channel) {
    if (channel == current_) {
        // Selecting the current channel again changes nothing; the click unchecked the header.
        strips_[static_cast<std::size_t>(channel)].header->setChecked(true);
        return;
    }
    SelectChannel(channel);
}

void CZT350View::OnStripOn(int channel) {
    CKTV_OutData& record = Program().GetOutput(channel);
    const std::uint8_t on = record.GetOn() != 0 ? 0 : 1;
    record.SetOn(on);
    strips_[static_cast<std::size_t>(channel)].onOff->setChecked(on != 0);
}

void CZT350View::OnPolarity(int channel) {
    CKTV_OutData& record = Program().GetOutput(channel);
    const std::uint8_t phase = record.GetPhase() != 0 ? 0 : 1;
    record.SetPhase(phase);
    strips_[static_cast<std::size_t>(channel)].polarity->setChecked(phase != 0);
}

void CZT350View::ShowLinkedGains(int channel) {
    for (int j = 0; j < MainLayout::kStrips; ++j) {
        if (j != channel && LinkGroups().SameGroup(j, channel)) {
            strips_[static_cast<std::size_t>(j)].ShowGain(Program().GetOutput(j).GetGainStep());
        }
    }
}

void CZT350View::OnGainEntry(int channel, int p) {
    const ChannelStrip& s = strips_[static_cast<std::size_t>(channel)];
    s.fader->SetValueMirrored(p);
    CKTV_OutData& record = Program().GetOutput(channel);
    // A click into the entry reports as well: an unchanged gain is not sent again.
    if (p == record.GetGainStep()) {
        return;
    }
    record.SetGain(static_cast<std::int16_t>(p));
    ShowLinkedGains(channel);
}

void CZT350View::OnGainFader(int channel, int position, bool settled) {
    const ChannelStrip& s = strips_[static_cast<std::size_t>(channel)];
    const int p = ControlValues::Clamp(ChannelStrip::GainOfFaderPosition(position), 0, kOutputGainMax);
    CKTV_OutData& record = Program().GetOutput(channel);
    if (p != record.GetGainStep()) {
        record.SetGain(static_cast<std::int16_t>(p));
    }
    s.gainSpin->SetValue(p);
    ShowLinkedGains(channel);
    if (settled) {
        s.gainEntry->setFocus(Qt::OtherFocusReason);
    }
}

void CZT350View::OnCurveToggle(int channel) {
    XPButton* toggle = strips_[static_cast<std::size_t>(channel)].curveToggle;
    if (channel == graph_->Channel()) {
        // The current channel's curve is always drawn; its toggle stays checked.
        toggle->setChecked(true);
        return;
    }
    int& flag = curveVisible_[static_cast<std::size_t>(channel)];
    flag = flag != 0 ? 0 : 1;
    toggle->setChecked(flag != 0);
    graph_->SetCurveVisible(channel, flag != 0);
    RedrawAllCurves();
}

// ---------------------------------------------------------------------------------------------
// Speaker layout and types
// ---------------------------------------------------------------------------------------------

std::array<int, 8> CZT350View::ChannelCodes() const {
    std::array<int, 8> codes{};
    for (int c = 0; c < kOutputChannels; ++c) {
        codes[static_cast<std::size_t>(c)] = GetSpeakerType(c);
    }
    return codes;
}

void CZT350View::SetDelayUnit(int unit) {
    layout_->SetDelayUnit(unit);
}

int CZT350View::DelayUnit() const {
    return layout_->DelayUnit();
}

int CZT350View::FindChannelForPosition(int code) const {
    const auto codes = ChannelCodes();
    return SpeakerTable::FindChannelForPosition(code, codes);
}

void CZT350View::ApplySpeakerPreset(int code, int channel) {
    if (channel < 0 || channel >= kOutputChannels) {
        return;
    }
    const SpeakerTable::Preset& preset = SpeakerTable::PresetFor(code);
    CKTV_OutData& record = Program().GetOutput(channel);
    record.GetLowPass().SetFrequency(preset.lowPassHz, true);
    record.GetHighPass().SetFrequency(preset.highPassHz, true);
    const CKTV_OutData::MixLevels levels = SpeakerTable::PresetMix(code);
    record.SetMixA(levels);
    record.SetMixB(levels);
}

void CZT350View::OnSpeakerTypeButton(int channel) {
    if (channel != current_) {
        SelectChannel(channel);
    }
    const auto codes = ChannelCodes();
    const auto menu = SpeakerTypeMenu::Build(SpeakerTypeMenu::ItemStates(channel, codes), this);
    const XPButton* button = strips_[static_cast<std::size_t>(channel)].speakerType;
    QAction* chosen = PopupMenu::Exec(*menu, button->mapToGlobal(button->rect().bottomLeft()));
    const int code = SpeakerTypeMenu::CodeOfCommand(MenuCommand::Of(chosen));
    if (code >= 0) {
        AssignSpeakerType(channel, code);
    }
}

void CZT350View::AssignSpeakerType(int channel, int code) {
    SetSpeakerType(channel, code);
    QueueGlobalCommand(kSysSpeakerTypes, 0);
    ApplySpeakerPreset(code, channel);
    RefreshAll();
}

void CZT350View::OnLayoutResetButton() {
    SPEKDlg dialog(this);
    const int answer = dialog.Run();
    if (answer == kSpekDefault || answer == kSpekEmpty) {
        ResetSpeakerLayout(answer);
    }
}

void CZT350View::ResetSpeakerLayout(int answer) {
    constexpr int kLayoutChannels = MainLayout::kStrips;  // channel 7 keeps its type
    for (int c = 0; c < kLayoutChannels; ++c) {
        SetSpeakerType(c, answer == kSpekDefault ? kDefaultSpeakerTypes[static_cast<std::size_t>(c)] : 0);
    }
    for (int c = 0; c < kOutputChannels; ++c) {
        ApplySpeakerPreset(GetSpeakerType(c), c);
        Program().GetOutput(c).SetMixA(answer == kSpekDefault ? SpeakerTable::DefaultLayoutMix(c)
                                                              : CKTV_OutData::MixLevels{});
    }
    QueueGlobalCommand(kSysSpeakerTypes, 0);
    RefreshAll();
}

// ---------------------------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------------------------

XPButton* CZT350View::Button(int id) const {
    const auto it = buttons_.find(id);
    return it == buttons_.end() ? nullptr : it->second;
}

void CZT350View::SetCommandHandler(int command, std::function<void()> handler) {
    commandHandlers_[command] = std::move(handler);
}

bool CZT350View::HasCommandHandler(int command) const {
    const auto it = commandHandlers_.find(command);
    return it != commandHandlers_.end() && it->second;
}

void CZT350View::OnCommand(int command) {
    if (const auto it = commandHandlers_.find(command); it != commandHandlers_.end() && it->second) {
        it->second();
    }
}

void CZT350View::OnConnectButton() {
    if (session_) {
        session_->OnConnectButton();
    } else {
        ShowMessage(SessionText::kUnableToConnect);
    }
    ShowConnectButton();
}

void CZT350View::OnSystemMenuButton() {
    const int language = g_nLanguage.load();
    QMenu menu(this);
    const struct {
        TextId text;
        int command;
    } items[] = {
        {TextId::MenuFirmwareUpdate, kCmdFirmwareUpdate},
        {TextId::MenuLanguage, kCmdLanguage},
        {TextId::MenuSourceVolume, language == kLangChinese ? kCmdSourceVolumeZh : kCmdSourceVolumeEn},
        {TextId::MenuAbout, kCmdAbout},
    };
    for (const auto& item : items) {
        MenuCommand::Add(menu, TextTable::Text(item.text, language), item.command)
            ->setEnabled(HasCommandHandler(item.command));
    }
    const XPButton* button = buttons_[kIdSystemMenu];
    const QPoint at = button->mapToGlobal(QPoint(-10, button->height() + 5));
    const int command = MenuCommand::Of(PopupMenu::Exec(menu, at));
    if (command >= 0) {
        OnCommand(command);
    }
}

void CZT350View::OnFileMenuButton() {
    const int language = g_nLanguage.load();
    QMenu menu(this);
    const int load = language == kLangChinese ? kCmdSlotLoadZh : kCmdSlotLoadEn;
    const int save = language == kLangChinese ? kCmdSlotSaveZh : kCmdSlotSaveEn;
    MenuCommand::Add(menu, TextTable::Text(TextId::MenuFileOpen, language), load)
        ->setEnabled(HasCommandHandler(load));
    MenuCommand::Add(menu, TextTable::Text(TextId::MenuFileSave, language), save)
        ->setEnabled(HasCommandHandler(save));
    const XPButton* button = buttons_[kIdSystemMenu];
    const QPoint at = button->mapToGlobal(QPoint(50, button->height() + 5));
    const int command = MenuCommand::Of(PopupMenu::Exec(menu, at));
    if (command >= 0) {
        OnCommand(command);
    }
}

void CZT350View::OnSourceVolume() {
    SvolumeDLG dialog(this, [this] { QueueGlobalCommand(kSysSourceVolume, 0); });
    dialog.exec();
}

// ---------------------------------------------------------------------------------------------
// Language
// ---------------------------------------------------------------------------------------------

void CZT350View::SwitchLanguage() {
    g_nLanguage.store(g_nLanguage.load() == kLangChinese ? kLangEnglish : kLangChinese);
    Retext();
}

void CZT350View::Retext() {
    const int language = g_nLanguage.load();
    Reskin();
    crossover_->Retext(language);
    crossover_->Refresh();
    master_->Retext(language);
    SetSpeakerCaptions();
    display_->Retext(language);
    for (ViewPanel* panel : panels_) {
        panel->RetextPanel(language);
    }
    update();
}

// ---------------------------------------------------------------------------------------------
// Close
// ---------------------------------------------------------------------------------------------

void CZT350View::ShutdownLink() {
    if (!session_) {
        return;
    }
    session_->Link().ShutdownLink();
    const std::string path = session_->Link().DevicePath();
    if (!path.empty()) {
        session_->ReleasePath(path);
    }
}

void CZT350View::OnCloseButton() {
    ShutdownLink();
    closing_ = true;
    window()->close();
}

// ---------------------------------------------------------------------------------------------
// Panels
// ---------------------------------------------------------------------------------------------

void CZT350View::AddPanel(ViewPanel* panel) {
    if (panel != nullptr && std::find(panels_.begin(), panels_.end(), panel) == panels_.end()) {
        panels_.push_back(panel);
    }
}

void CZT350View::RemovePanel(ViewPanel* panel) {
    panels_.erase(std::remove(panels_.begin(), panels_.end(), panel), panels_.end());
}

void CZT350View::FocusFirstStripGain() {
    strips_[0].gainEntry->setFocus(Qt::TabFocusReason);
}

// ---------------------------------------------------------------------------------------------
// Posted messages
// ---------------------------------------------------------------------------------------------

void CZT350View::OnPosted(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
    if (session_) {
        session_->OnMessage(message, wParam, lParam);
    } else {
        OnViewMessage(message, wParam, lParam);
    }
}

void CZT350View::OnViewMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
    (void)lParam;
    switch (message) {
        case WM_GRAPH_CHANGED:
            OnGraphChanged(static_cast<int>(wParam));
            break;
        case WM_UNIT_SOURCE:
            master_->OnUnitSource(static_cast<int>(wParam));
            break;
        case WM_UNIT_VOLUME:
            master_->OnUnitVolume(static_cast<int>(wParam));
            break;
        case WM_UNIT_MASTER_ON:
            master_->OnUnitMasterOn(static_cast<int>(wParam));
            break;
        case WM_PANEL_SETTINGS: {
            ModelLock lock(ModelMutex());
            SystemArea& system = TheDeviceImage().System();
            system.presetIndex =
                static_cast<std::uint8_t>(std::min<int>(system.presetIndex, kPresetIndexMax));
            break;
        }
        case WM_EFFECT_RECORD: {
            ModelLock lock(ModelMutex());
            Program().GetEffect().ApplyImage(
                TheDeviceImage().Live().subspan(kImageEffectOffset).first<EffectBlock::kSize>());
            break;
        }
        default:
            break;
    }
}

void CZT350View::OnGraphChanged(int item) {
    if (selectionKind_ != kSelectOutput) {
        return;
    }
    if (item == kGraphItemHighPass) {
        crossover_->OnGraphMoved(CrossoverPanel::kHighPass);
    } else if (item == kGraphItemLowPass) {
        crossover_->OnGraphMoved(CrossoverPanel::kLowPass);
    } else if (item >= 0 && item < kGraphBands) {
        for (ViewPanel* panel : panels_) {
            panel->OnGraphBand(item);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// SessionFrontEnd
// ---------------------------------------------------------------------------------------------

void CZT350View::ShowMessage(SessionText text) {
    const std::string_view words = SessionTextOf(text).Current();
    if (!words.empty()) {
        msgBox_->Show(QString::fromUtf8(words.data(), static_cast<qsizetype>(words.size())));
    }
}

bool CZT350View::AskOkCancel(SessionText text) {
    const std::string_view words = SessionTextOf(text).Current();
    return Dialogs::AskOkCancel(window(),
                                QString::fromUtf8(words.data(), static_cast<qsizetype>(words.size())));
}

bool CZT350View::AskYesNo(SessionText text) {
    const std::string_view words = SessionTextOf(text).Current();
    return Dialogs::AskYesNo(window(), QString::fromUtf8(words.data(), static_cast<qsizetype>(words.size())));
}

std::optional<std::string> CZT350View::ChooseFile(FileDialog dialog) {
    const QString filter = QtFilter(FileDialogFilter(dialog));
    const QString file = IsSaveDialog(dialog)
                             ? Dialogs::SaveFile(window(), {}, {}, filter, DefaultSuffix(dialog))
                             : Dialogs::OpenFile(window(), {}, {}, filter);
    if (file.isEmpty()) {
        return std::nullopt;
    }
    return file.toStdString();
}

std::optional<std::string> CZT350View::AskSlotName(int /*slot*/, const std::string& prefill) {
    QString buffer = QString::fromStdString(prefill);
    InputSourceNameDlg dialog(this, buffer, static_cast<int>(SlotTransfers::kSlotNameChars));
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return buffer.toStdString();
}

void CZT350View::ShowConnectState(bool /*connected*/) {
    ShowConnectButton();
}

void CZT350View::ShowBusy(int mode) {
    display_->ShowBusy(mode);
}

void CZT350View::HideBusy() {
    display_->HideBusy();
}

void CZT350View::SetTransferRange(int maximum) {
    display_->SetRange(0, maximum);
    display_->SetPos(0);
}

void CZT350View::SetTransferPosition(int position) {
    display_->SetPos(position);
}

void CZT350View::ShowProgramName() {
    QString name;
    {
        ModelLock lock(ModelMutex());
        const auto field = TheDeviceImage().Live().subspan(kImageNameOffset, kImageNameSize);
        name = QString::fromStdString(TrimmedTextReadShort(field));
    }
    programName_->SetText(name);
    // The caption carries the program's name after the title.
    const QString title = Text(TextId::TitleMainWindow);
    window()->setWindowTitle(name.isEmpty() ? title : title + QStringLiteral(" - ") + name);
}

void CZT350View::RefreshSlotNames() {
    if (dialogCommands_) {
        dialogCommands_->RefreshSlotNames();
    }
}

void CZT350View::SetSlotLabel(int slot, const std::string& label) {
    if (dialogCommands_) {
        dialogCommands_->SetSlotLabel(slot, label);
    }
}

void CZT350View::ShowUpgradeStatus(std::string_view text) {
    if (dialogCommands_) {
        dialogCommands_->ShowUpgradeStatus(text);
    }
}

void CZT350View::SetUpgradeRange(int maximum) {
    if (dialogCommands_) {
        dialogCommands_->SetUpgradeRange(maximum);
    }
}

void CZT350View::SetUpgradeProgress(int position) {
    if (dialogCommands_) {
        dialogCommands_->SetUpgradeProgress(position);
    }
}

void CZT350View::ShowUpdatePath(const std::string& path) {
    if (dialogCommands_) {
        dialogCommands_->ShowUpdatePath(path);
    }
}

int CZT350View::SoundEffectState() const {
    return dialogCommands_ ? dialogCommands_->SoundEffectState() : kSoundEffectNone;
}

void CZT350View::ShowFileTitle(const std::string& title) {
    fileTitle_->SetText(QString::fromStdString(title));
}

void CZT350View::LimitInputSource(int highest) {
    {
        ModelLock lock(ModelMutex());
        std::uint8_t& source = TheDeviceImage().System().master[SystemArea::kMasterSource];
        source = static_cast<std::uint8_t>(std::min<int>(source, highest));
    }
    master_->Refresh();
}

// ---------------------------------------------------------------------------------------------
// Window behaviour
// ---------------------------------------------------------------------------------------------

void CZT350View::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int language = g_nLanguage.load();
    p.drawPixmap(0, 0, Skin::Pixmap(ByLanguage(IDB_MAIN_EN, IDB_MAIN_ZH, language), language));
}

void CZT350View::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    grab_ = event->globalPosition().toPoint();
    grabFrame_ = window()->pos();
    dragging_ = true;
    event->accept();
}

void CZT350View::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // The grabbed point stays under the pointer, whatever frame the window manager adds.
    window()->move(grabFrame_ + event->globalPosition().toPoint() - grab_);
    event->accept();
}

void CZT350View::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        dragging_ = false;
    }
    QWidget::mouseReleaseEvent(event);
}

bool CZT350View::HandleKey(QObject* watched, QKeyEvent* key) {
    switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            // The entry that had the focus commits its text by losing it; nothing closes.
            setFocus(Qt::OtherFocusReason);
            return true;
        case Qt::Key_Tab:
            if (watched == layout_->DelayEntry(kTabFromDelayPosition)) {
                eqFrame_->setFocus(Qt::TabFocusReason);
                return true;
            }
            return false;
        default:
            return false;
    }
}

bool CZT350View::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::MouseButtonPress) {
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    // Only this view's own controls: dialogs and popups are windows of their own.
    if (widget == nullptr || widget == this || !isAncestorOf(widget) || widget->window() != window()) {
        return false;
    }
    if (type == QEvent::MouseButtonPress) {
        // A left click anywhere gives the view the focus first, so that an entry being typed in
        // commits before the click acts.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        QWidget* focus = QApplication::focusWidget();
        if (mouse->button() == Qt::LeftButton && focus != nullptr && focus != widget &&
            qobject_cast<NumEdit*>(focus) != nullptr && isAncestorOf(focus)) {
            setFocus(Qt::MouseFocusReason);
        }
        return false;
    }
    // The EQ panel in its frame keeps its own keyboard rules.
    if (eqFrame_->isAncestorOf(widget)) {
        return false;
    }
    return HandleKey(watched, static_cast<QKeyEvent*>(event));
}
