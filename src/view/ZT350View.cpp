/*
 * Builds and runs the main form. The constructor lays out the buttons, labels, graph, EQ frame and
 * sections, then creates the panels, edit session, file actions, menus and keyboard handling, each
 * of which takes the view. AttachBus adds the connection session and the dialog commands;
 * OnInitialUpdate then selects channel 0, loads the output blocks from the device image, refreshes
 * everything and starts the session. Channel selection, refreshes and language switches fan out to
 * the sections and to every panel registered with AddPanel, while reports posted by the link reach
 * the session through the message sink.
 */
#include "view/ZT350View.h"

#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "controls/ComBoxBtn.h"
#include "controls/ComBoxList.h"
#include "controls/ControlId.h"
#include "controls/FontStatic.h"
#include "controls/MsgBox.h"
#include "controls/NumEdit.h"
#include "controls/XPButton.h"
#include "controls/xSkinButton.h"
#include "graph/FStatic.h"
#include "graph/GraphIds.h"
#include "link/ConnectionSession.h"
#include "model/DeviceImage.h"
#include "model/KTV_Data.h"
#include "model/ModelMutex.h"
#include "model/ZT350Doc.h"
#include "platform/QtMessageSink.h"
#include "skin/Skin.h"
#include "skin/TextTable.h"
#include "view/ChannelLinking.h"
#include "view/ChannelStripsSection.h"
#include "view/ControlTips.h"
#include "view/CrossoverPanel.h"
#include "view/DialogCommands.h"
#include "view/DisplayDlg.h"
#include "view/EditBar.h"
#include "view/EditMenu.h"
#include "view/EditSession.h"
#include "view/FaceSkin.h"
#include "view/FormKeyboard.h"
#include "view/MainMenus.h"
#include "view/MasterSection.h"
#include "view/MeasurementHost.h"
#include "view/MixerHost.h"
#include "view/ModelessDialogs.h"
#include "view/OutputDlg.h"
#include "view/SpeakerLayout.h"
#include "view/SvolumeDLG.h"
#include "view/TuningFileActions.h"
#include "view/ViewFrontEnd.h"
#include "view/ViewIds.h"
#include "view/ViewPanel.h"
#include "view/ViewShortcuts.h"
#include "view/WindowMover.h"

namespace {

// Graph item numbers as OnGraphChanged reads them: 0..30 are EQ bands, 31 the high-pass handle and
// 32 the low-pass handle.
constexpr int kGraphItemHighPass = 31;
constexpr int kGraphItemLowPass = 32;
constexpr int kGraphBands = 31;
constexpr int kTabFromDelayPosition = 5;  // the delay entry of position "CH6"

// Top-bar and left-column buttons: id, place, picture family, checkable. The link, mixer and EQ
// buttons are connected by the panels that own those features.
struct ButtonPlace {
    int id;
    MainSlot slot;
    int face;
    bool checkable;
};
// BuildControls creates one button per entry, keyed by id in buttons_, and Reskin applies each
// entry's picture family in the current language.
constexpr ButtonPlace kButtons[] = {
    {kIdSystemMenu, MainSlot::SystemMenu, IDB_SYSTEM_MENU, false},
    {kIdFileMenu, MainSlot::FileMenu, IDB_FILE_MENU, false},
    {kIdLayoutReset, MainSlot::LayoutReset, IDB_LAYOUT_RESET, false},
    {kIdLink, MainSlot::Link, IDB_LINK, true},
    {kIdMixer, MainSlot::Mixer, IDB_MIXER, false},
    {kIdEqReset, MainSlot::EqReset, IDB_EQ_RESET, false},
    {kIdEqBypass, MainSlot::EqBypass, IDB_EQ_BYPASS, true},
};

// Table text in the language current at the call.
QString Text(TextId id) {
    return TextTable::Text(id, g_nLanguage.load());
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------------

CZT350View::CZT350View(CZT350Doc& doc, QWidget* parent) : QWidget(parent), doc_(doc) {
    setFixedSize(MainLayout::kSize);
    setFocusPolicy(Qt::ClickFocus);
    modeless_ = new ModelessDialogs(this);
    // What the link and the device image post reaches the session, which hands the view its part.
    sink_ = std::make_unique<QtMessageSink>([this](const PostedEvent& event) {
        if (session_) {
            session_->OnEvent(event);
        }
    });
    // Must come first: it creates frontEnd_, buttons_, layout_ and eqFrame_, which the lines below
    // dereference.
    BuildControls();
    RegisterOwnCommands();
    // The EQ panel, linking and the mixer attach themselves as panels and to their buttons.
    auto* linking = new ChannelLinking(*this);
    new OutputDlg(*this, *linking);
    new MixerHost(*this);
    new MeasurementHost(*this);
    edits_ = new EditSession(*this);
    editBar_ = new EditBar(*this, *edits_);
    // Needs frontEnd_, which BuildControls created.
    files_ = std::make_unique<TuningFileActions>(*this, *frontEnd_);
    editMenu_ = std::make_unique<EditMenu>(*this, *edits_, files_->Recent(),
                                           [this](const QString& path) { files_->OpenTuningFile(path); });
    // The menus take the system and file buttons that kButtons created, so they are built after
    // BuildControls.
    menus_ = std::make_unique<MainMenus>(*this, *buttons_[kIdSystemMenu], *buttons_[kIdFileMenu], commands_,
                                         *editMenu_);
    new WindowMover(*this);  // owned by the view
    // Takes the EQ frame and the delay entry of position 5 from the speaker layout, both built
    // above.
    keyboard_ = new FormKeyboard(*this, *eqFrame_, *layout_->DelayEntry(kTabFromDelayPosition));
    keyboard_->Install();
}

CZT350View::~CZT350View() {
    // Teardown order: keyboard handling first, then the link is shut and the claim released while
    // the session still exists, then the dialog commands before the session, then the device
    // image's sink is cleared.
    keyboard_->Uninstall();
    ShutdownLink();
    dialogCommands_.reset();
    session_.reset();
    TheDeviceImage().SetMessageSink(nullptr);
    // The controls outlive the parts they report to, and a focused entry commits as the window
    // goes: from here on nothing of the form may report.
    for (QObject* child : findChildren<QObject*>()) {
        child->blockSignals(true);
    }
}

void CZT350View::AttachBus(HidBus& bus, Clock& clock, ClaimStore& claims) {
    // The session reports through frontEnd_ and sink_. Calling this again replaces both the
    // session and the dialog commands.
    session_ = std::make_unique<ConnectionSession>(bus, clock, doc_, claims, *frontEnd_, *sink_);
    dialogCommands_ = std::make_unique<DialogCommands>(*this);
}

XPButton* CZT350View::AddButton(int id, MainSlot slot, bool checkable) {
    auto* button = new XPButton(id, this);
    button->setGeometry(MainLayout::Rect(slot));
    button->setCheckable(checkable);
    button->setFocusPolicy(Qt::NoFocus);
    // A repeated id would overwrite the earlier entry in buttons_.
    buttons_[id] = button;
    return button;
}

void CZT350View::BuildControls() {
    for (const ButtonPlace& b : kButtons) {
        AddButton(b.id, b.slot, b.checkable);
    }
    // The system and file menu buttons are connected by the menus.
    connect(buttons_[kIdLayoutReset], &XPButton::clicked, this, [this] { layout_->OnResetButton(); });
    // The connect button is not in kButtons; its faces come from ShowConnectButton, which depends
    // on the connect state.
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

    auto* programName = new FontStatic(kIdProgramName, this);
    auto* fileTitle = new FontStatic(kIdFileTitle, this);
    for (auto [label, slot] :
         {std::pair{programName, MainSlot::ProgramName}, std::pair{fileTitle, MainSlot::FileTitle}}) {
        label->setGeometry(MainLayout::Rect(slot));
        label->SetTextColour(Qt::white);
        label->SetFontSize(13);
    }

    graph_ = new CFStatic(this);
    ControlId::Assign(graph_, kGraphControlId);
    graph_->setGeometry(MainLayout::Rect(MainSlot::Graph));
    // Queued, as a posted report: the drag step that caused it is over when it is handled.
    connect(
        graph_, &CFStatic::filterMoved, this, [this](int index, int) { OnGraphChanged(index); },
        Qt::QueuedConnection);

    eqFrame_ = new QWidget(this);
    ControlId::Assign(eqFrame_, kIdEqFrame);
    eqFrame_->setGeometry(MainLayout::Rect(MainSlot::EqPanel));
    // Reached by Tab but not by a click.
    eqFrame_->setFocusPolicy(Qt::TabFocus);

    strips_ = std::make_unique<ChannelStripsSection>(*this);

    display_ = new DisplayDlg(this);
    // The message box is a child of the view, which owns it. The front end is built here because
    // it needs both labels.
    frontEnd_ = new ViewFrontEnd(*this, *programName, *fileTitle, *new CMsgBox(this));
    connect(frontEnd_, &ViewFrontEnd::connectStateShown, this, [this](bool) { ShowConnectButton(); });
    // Last, because Reskin uses buttons_, master_, layout_ and strips_, which are all built above.
    Reskin();
}

void CZT350View::RegisterOwnCommands() {
    commands_.SetHandler(kCmdLanguage, [this] { SwitchLanguage(); });
    for (const int command : {kCmdSourceVolumeZh, kCmdSourceVolumeEn}) {
        commands_.SetHandler(command, [this] { OnSourceVolume(); });
    }
    // One command per speaker-type code, for example code 2 gives 32795. current_ is read when the
    // command runs, so it applies to the channel selected at that time.
    for (int code = 0; code < SpeakerTable::kCodes; ++code) {
        commands_.SetHandler(kCmdSpeakerTypeFirst + code,
                             [this, code] { layout_->AssignSpeakerType(current_, code); });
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
    strips_->Reskin(language);
}

void CZT350View::ShowConnectButton() {
    // Picks the face pair for the language and the connect state; base + 1 is passed first and
    // base second.
    const int base = ConnectBitmapBase(g_nLanguage.load(), IsConnected());
    FaceSkin::ApplyPair(*buttons_[kIdConnect], base + 1, base, g_nLanguage.load());
}

// ---------------------------------------------------------------------------------------------
// Start-up
// ---------------------------------------------------------------------------------------------

void CZT350View::LoadOutputsFromImage() {
    ModelLock lock(ModelMutex());
    const auto live = TheDeviceImage().Live();
    // Each output channel gets OutBlock::kSize bytes from its offset in the live image, all under
    // one lock.
    for (int c = 0; c < kOutputChannels; ++c) {
        Program().GetOutput(c).ApplyImage(live.subspan(OutputBlockOffset(c)).first<OutBlock::kSize>());
    }
}

void CZT350View::OnInitialUpdate() {
    graph_->Attach(Program());
    // A master volume above 60 is lowered to 60 and the change is queued for the unit; without a
    // session the queueing does nothing.
    if (TheDeviceImage().MasterVolume() > kMasterVolumeMax) {
        TheDeviceImage().SetMasterVolume(kMasterVolumeMax);
        QueueGlobalCommand(kSysMaster, 0);
    }
    // Setting current_ first makes SelectChannel deselect strip 0 as the old channel.
    current_ = 0;
    SelectChannel(0);
    layout_->SetDelayUnit(kDelayUnitMs);
    // Created before Retext and RefreshAll, so the tips follow those first calls as well.
    new ControlTips(*this);    // owned by the view; follows every retext and refresh
    new ViewShortcuts(*this);  // owned by the view
    Retext();
    LoadOutputsFromImage();
    RefreshAll();
    edits_->Start();
    editBar_->ShowOffline(!IsConnected());
    // No control has the keyboard before the user picks one, also once the window is shown.
    setFocus(Qt::OtherFocusReason);
    // Repeated once the event loop runs, after the window has been shown.
    QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
    if (window() != nullptr) {
        window()->setWindowTitle(Text(TextId::TitleMainWindow));
    }
    if (session_) {
        session_->Start();
        // A unit another copy of the program held is taken once that copy lets it go.
        auto* claimRetry = new QTimer(this);
        claimRetry->setObjectName(QStringLiteral("claimRetry"));
        claimRetry->setInterval(ConnectionSession::kClaimRetryInterval);
        // On each interval the released unit is connected only while the session is waiting for a
        // path.
        connect(claimRetry, &QTimer::timeout, this, [this] {
            if (session_ && !session_->WaitingForPath().empty()) {
                session_->ConnectReleasedUnit();
            }
        });
        claimRetry->start();
    }
}

CKTV_Data& CZT350View::Program() {
    return doc_.GetData();
}

// ---------------------------------------------------------------------------------------------
// Selection and refreshes
// ---------------------------------------------------------------------------------------------

void CZT350View::SelectChannel(int n) {
    // Out-of-range channels are ignored and the selection stays as it was.
    if (n < 0 || n >= kOutputChannels) {
        return;
    }
    const int old = current_;
    // Clears the speaker-position highlight, then highlights the new channel's speaker type.
    layout_->Highlight(0);
    strips_->ShowDeselected(old);
    current_ = n;
    layout_->Highlight(GetSpeakerType(n));
    strips_->ShowSelected(n);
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
    strips_->ShowRecordsAndToggles();
    layout_->RefreshDelays();
    strips_->ShowRecords();
    for (ViewPanel* panel : panels_) {
        panel->RefreshPanel();
    }
    // Only channels that have a strip get their curve toggle checked.
    if (selectionKind_ == kSelectOutput && current_ < MainLayout::kStrips) {
        strips_->Strip(current_).curveToggle->setChecked(true);
    }
    strips_->CheckHeaders(current_);
    RefreshCrossoverPanel();
    RedrawAllCurves();
    strips_->SetSpeakerCaptions();
    layout_->ShowSpeakerPositions();
    frontEnd_->ShowProgramName();
    // Selecting the current channel again re-sends ShowChannel to the panels and refreshes the
    // crossover panel after everything else.
    SelectChannel(current_);
    frontEnd_->RefreshSlotNames();
}

void CZT350View::RefreshCrossoverPanel() {
    crossover_->Refresh();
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
    // No session counts as not connected.
    return session_ && session_->Connected();
}

void CZT350View::QueueGlobalCommand(int code, int index) {
    // Without a session, system writes are dropped.
    if (session_) {
        session_->QueueSystemWrite(code, index);
    }
}

// ---------------------------------------------------------------------------------------------
// Buttons
// ---------------------------------------------------------------------------------------------

XPButton* CZT350View::Button(int id) const {
    // Returns null for an id that has no button.
    const auto it = buttons_.find(id);
    return it == buttons_.end() ? nullptr : it->second;
}

void CZT350View::OnConnectButton() {
    if (session_) {
        session_->OnConnectButton();
    } else {
        frontEnd_->ShowMessage(SessionText::kUnableToConnect);
    }
    // The button is redrawn after every click, whatever the session did.
    ShowConnectButton();
}

void CZT350View::OnSourceVolume() {
    // The dialog is modal; its callback queues a source-volume write each time it fires.
    SvolumeDLG dialog(this, [this] { QueueGlobalCommand(kSysSourceVolume, 0); });
    dialog.exec();
}

// ---------------------------------------------------------------------------------------------
// Language
// ---------------------------------------------------------------------------------------------

void CZT350View::SwitchLanguage() {
    // Toggles between the two languages: any value other than Chinese switches to Chinese.
    g_nLanguage.store(g_nLanguage.load() == kLangChinese ? kLangEnglish : kLangChinese);
    Retext();
}

void CZT350View::Retext() {
    const int language = g_nLanguage.load();
    // Pictures are changed first, then the text of every section and panel.
    Reskin();
    crossover_->Retext(language);
    crossover_->Refresh();
    master_->Retext(language);
    strips_->SetSpeakerCaptions();
    display_->Retext(language);
    editBar_->Retext(language);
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
    // The link is shut before the claim is released.
    session_->Link().ShutdownLink();
    // Only a claim of this window's own: the path it last looked at may be another copy's unit.
    session_->ReleaseClaim();
}

void CZT350View::OnCloseButton() {
    // If MayClose refuses, nothing is shut and the window stays open.
    if (!files_->MayClose()) {
        return;
    }
    ShutdownLink();
    files_->AgreeToClose();
    window()->close();
}

// ---------------------------------------------------------------------------------------------
// Panels
// ---------------------------------------------------------------------------------------------

void CZT350View::AddPanel(ViewPanel* panel) {
    // Null pointers and duplicates are ignored. The view stores the pointer but does not own the
    // panel.
    if (panel != nullptr && std::find(panels_.begin(), panels_.end(), panel) == panels_.end()) {
        panels_.push_back(panel);
    }
}

void CZT350View::RemovePanel(ViewPanel* panel) {
    // Removing a panel that was never added changes nothing.
    panels_.erase(std::remove(panels_.begin(), panels_.end(), panel), panels_.end());
}

// ---------------------------------------------------------------------------------------------
// The graph's drags
// ---------------------------------------------------------------------------------------------

void CZT350View::OnGraphChanged(int item) {
    // Graph drags are acted on only while an output channel is selected; item numbers outside
    // 0..32 are ignored.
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

int CZT350View::SoundEffectState() const {
    // Reports kSoundEffectNone until AttachBus has created the dialog commands.
    return dialogCommands_ ? dialogCommands_->SoundEffectState() : kSoundEffectNone;
}

// ---------------------------------------------------------------------------------------------
// Window behaviour
// ---------------------------------------------------------------------------------------------

void CZT350View::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int language = g_nLanguage.load();
    // The background picture is chosen by the current language.
    p.drawPixmap(0, 0, Skin::Pixmap(ByLanguage(IDB_MAIN_EN, IDB_MAIN_ZH, language), language));
}
