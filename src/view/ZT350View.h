#pragma once

#include <QPoint>
#include <QWidget>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/SessionFrontEnd.h"
#include "skin/MainLayout.h"
#include "view/ChannelStrip.h"

class CFStatic;
class CKTV_Data;
class CMsgBox;
class ClaimStore;
class Clock;
class ConnectionSession;
class CrossoverPanel;
class CZT350Doc;
class DialogCommands;
class DisplayDlg;
class FontStatic;
class HidBus;
class MasterSection;
class ModelessDialogs;
class QtMessageSink;
class SpeakerLayout;
class ViewPanel;
class XPButton;
class xSkinButton;

// The main tuning view: the 1280 x 686 form of the main window. It lays out the top bar with the
// master section and the command buttons, the crossover panel and the speaker layout on the left,
// the response graph, the frame of the EQ panel, the curve toggles and the seven channel strips; it
// keeps the channel selection every panel follows, re-reads the program record into its controls,
// and owns the connection session, whose front end it is.
//
// Controls report through typed signals connected where they are created; menu items run through
// OnCommand by their command id; the link's posted messages arrive through the session.
class CZT350View : public QWidget, public SessionFrontEnd {
    Q_OBJECT

public:
    explicit CZT350View(CZT350Doc& doc, QWidget* parent = nullptr);
    ~CZT350View() override;

    // Connects the view to units on a bus, before OnInitialUpdate; the bus, clock and store must
    // outlive the view. Without it the view edits the records and never connects.
    void AttachBus(HidBus& bus, Clock& clock, ClaimStore& claims);
    // The start-up of the view; ends by starting the session, which connects to a present unit.
    void OnInitialUpdate();

    // ---- Selection and refreshes --------------------------------------------------------------
    void SelectChannel(int channel);
    int CurrentChannel() const { return current_; }
    int SelectionKind() const { return selectionKind_; }
    int SelectedIndex() const { return selectedIndex_; }
    void RefreshAll() override;
    void RefreshStrips();
    void RefreshCrossoverPanel();
    void ShowSpeakerPositions();
    void SetSpeakerCaptions();

    // ---- Commands to the unit -----------------------------------------------------------------
    // Queues system item `code` for slot `index` from the global settings when connected.
    void QueueGlobalCommand(int code, int index);
    bool IsConnected() const;

    // ---- Speaker layout -----------------------------------------------------------------------
    void SetDelayUnit(int unit);
    int DelayUnit() const;
    int FindChannelForPosition(int code) const;
    // The crossovers and mix levels a speaker type presets on a channel.
    void ApplySpeakerPreset(int code, int channel);
    // Speaker-type assignment as the popup's command does it.
    void AssignSpeakerType(int channel, int code);
    // The layout reset with the answer of the channel-type question (kSpekDefault / kSpekEmpty).
    void ResetSpeakerLayout(int answer);
    std::array<int, 8> ChannelCodes() const;

    // ---- Language ----------------------------------------------------------------------------
    void SwitchLanguage();
    void Retext();

    // ---- Menu commands ------------------------------------------------------------------------
    // Runs a menu command (kCmd...) through its handler; a command without one does nothing.
    void OnCommand(int command);
    // Menu commands served by other parts of the program (About, firmware update, sound-effect
    // dialogs): their items are offered only once a handler is set.
    void SetCommandHandler(int command, std::function<void()> handler);
    bool HasCommandHandler(int command) const;

    // ---- The close button and the end of the link ------------------------------------------------
    void OnCloseButton();
    // Ends the worker and releases the unit's claim; safe to call more than once.
    void ShutdownLink();

    // ---- Plug points for the panels ------------------------------------------------------------
    void AddPanel(ViewPanel* panel);
    void RemovePanel(ViewPanel* panel);
    // The frame the EQ panel sits in (its background is 1049 x 237).
    QWidget* EqPanelFrame() const { return eqFrame_; }
    // From band 31's gain entry of the EQ panel, Tab moves here.
    void FocusFirstStripGain();

    // ---- Parts, for panels and tests ------------------------------------------------------------
    CKTV_Data& Program();
    CZT350Doc& Doc() { return doc_; }
    ConnectionSession* Session() { return session_.get(); }
    // The sound-effect and firmware dialogs' commands; nullptr without a session.
    DialogCommands* Commands() const { return dialogCommands_.get(); }
    // The view's sound-effect dialog state: 0 none, 1 load dialog running, 2 save dialog running.
    int SoundEffectState() const;
    // Modeless dialogs the view owns until they ask to be closed.
    ModelessDialogs& Modeless() { return *modeless_; }
    CFStatic* Graph() const { return graph_; }
    const ChannelStrip& Strip(int channel) const { return strips_[static_cast<std::size_t>(channel)]; }
    MasterSection& Master() { return *master_; }
    CrossoverPanel& Crossover() { return *crossover_; }
    SpeakerLayout& Layout() { return *layout_; }
    DisplayDlg& TransferWindow() { return *display_; }
    XPButton* Button(int id) const;
    bool CurveVisible(int channel) const;
    void RedrawGraph(int item);
    void RedrawAllCurves();

    // ---- SessionFrontEnd ---------------------------------------------------------------------------
    void ShowMessage(SessionText text) override;
    bool AskOkCancel(SessionText text) override;
    bool AskYesNo(SessionText text) override;
    std::optional<std::string> ChooseFile(FileDialog dialog) override;
    std::optional<std::string> AskSlotName(int slot, const std::string& prefill) override;
    void ShowConnectState(bool connected) override;
    void ShowBusy(int mode) override;
    void HideBusy() override;
    void SetTransferRange(int maximum) override;
    void SetTransferPosition(int position) override;
    void RefreshSlotNames() override;
    void SetSlotLabel(int slot, const std::string& label) override;
    void ShowUpgradeStatus(std::string_view text) override;
    void SetUpgradeRange(int maximum) override;
    void SetUpgradeProgress(int position) override;
    void ShowUpdatePath(const std::string& path) override;
    void ShowProgramName() override;
    void ShowFileTitle(const std::string& title) override;
    void LimitInputSource(int highest) override;
    void OnViewMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void ConnectStrip(int channel);
    void RegisterOwnCommands();
    XPButton* AddButton(int id, MainSlot slot, bool checkable);
    void Reskin();
    void ShowConnectButton();
    void LoadOutputsFromImage();

    // Handlers.
    void OnPosted(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
    void OnStripHeader(int channel);
    void OnStripOn(int channel);
    void OnPolarity(int channel);
    void OnGainEntry(int channel, int step);
    void OnGainFader(int channel, int position, bool settled);
    void OnConnectButton();
    void ShowLinkedGains(int channel);
    void OnCurveToggle(int channel);
    void OnSpeakerTypeButton(int channel);
    void OnLayoutResetButton();
    void OnSystemMenuButton();
    void OnFileMenuButton();
    void OnSourceVolume();
    void OnGraphChanged(int item);
    bool HandleKey(QObject* watched, QKeyEvent* key);

    CZT350Doc& doc_;
    std::unique_ptr<QtMessageSink> sink_;
    std::unique_ptr<ConnectionSession> session_;
    std::unique_ptr<DialogCommands> dialogCommands_;
    ModelessDialogs* modeless_ = nullptr;

    int current_ = 0;
    int selectionKind_ = 0;
    int selectedIndex_ = 0;
    bool closing_ = false;
    std::array<int, 12> curveVisible_{};

    std::array<ChannelStrip, 7> strips_{};
    std::unique_ptr<MasterSection> master_;
    std::unique_ptr<CrossoverPanel> crossover_;
    std::unique_ptr<SpeakerLayout> layout_;
    std::map<int, XPButton*> buttons_;
    xSkinButton* minimise_ = nullptr;
    xSkinButton* close_ = nullptr;
    FontStatic* programName_ = nullptr;
    FontStatic* fileTitle_ = nullptr;
    CFStatic* graph_ = nullptr;
    QWidget* eqFrame_ = nullptr;
    DisplayDlg* display_ = nullptr;
    CMsgBox* msgBox_ = nullptr;

    std::vector<ViewPanel*> panels_;
    std::map<int, std::function<void()>> commandHandlers_;

    // Dragging the main window by the view's background.
    bool dragging_ = false;
    QPoint grab_;       // the pointer's screen position at the press
    QPoint grabFrame_;  // the main window's position at the press
};
