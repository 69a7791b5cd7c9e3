#pragma once

#include <QWidget>
#include <map>
#include <memory>
#include <vector>

#include "skin/MainLayout.h"
#include "view/MenuCommands.h"

class CFStatic;
class CKTV_Data;
class ChannelStripsSection;
class ClaimStore;
class Clock;
class ConnectionSession;
class CrossoverPanel;
class CZT350Doc;
class DialogCommands;
class DisplayDlg;
class EditBar;
class EditMenu;
class EditSession;
class FormKeyboard;
class HidBus;
class MainMenus;
class MasterSection;
class ModelessDialogs;
class QtMessageSink;
class SpeakerLayout;
class TuningFileActions;
class ViewFrontEnd;
class ViewPanel;
class XPButton;
class xSkinButton;

// The main tuning view: the 1280 x 686 form of the main window. It lays out the top bar with the
// master section and the command buttons, the crossover panel and the speaker layout on the left,
// the response graph, the frame of the EQ panel and the channel strips with their curve toggles;
// it keeps the channel selection every panel follows, re-reads the program record into its parts,
// and owns them: the connection session with its front end, the file actions, the menu commands.
//
// Controls report through typed signals connected where they are created; menu items run through
// Commands() by their command id; the link's posted messages arrive through the session.
class CZT350View : public QWidget {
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
    void RefreshAll();
    void RefreshCrossoverPanel();
    void RedrawGraph(int item);
    void RedrawAllCurves();

    // ---- Commands to the unit -----------------------------------------------------------------
    // Queues system item `code` for slot `index` from the global settings when connected.
    void QueueGlobalCommand(int code, int index);
    bool IsConnected() const;

    // ---- Language ----------------------------------------------------------------------------
    void SwitchLanguage();
    void Retext();

    // Ends the worker and releases the unit's claim; safe to call more than once.
    void ShutdownLink();

    // ---- Plug points for the panels ------------------------------------------------------------
    void AddPanel(ViewPanel* panel);
    void RemovePanel(ViewPanel* panel);
    // The frame the EQ panel sits in (its background is 1049 x 237).
    QWidget* EqPanelFrame() const { return eqFrame_; }

    // ---- Parts, for panels and tests ------------------------------------------------------------
    CKTV_Data& Program();
    CZT350Doc& Doc() { return doc_; }
    ConnectionSession* Session() { return session_.get(); }
    ViewFrontEnd& FrontEnd() { return *frontEnd_; }
    TuningFileActions& Files() { return *files_; }
    // Menu commands by id; parts of the program that serve one register its handler here.
    MenuCommands& Commands() { return commands_; }
    EditSession& Edits() { return *edits_; }
    EditBar& EditIndicators() { return *editBar_; }
    // The sound-effect and firmware dialogs' commands; nullptr without a session.
    DialogCommands* SlotAndUpdateDialogs() const { return dialogCommands_.get(); }
    // The view's sound-effect dialog state: 0 none, 1 load dialog running, 2 save dialog running.
    int SoundEffectState() const;
    // Modeless dialogs the view owns until they ask to be closed.
    ModelessDialogs& Modeless() { return *modeless_; }
    CFStatic* Graph() const { return graph_; }
    ChannelStripsSection& Strips() { return *strips_; }
    const ChannelStripsSection& Strips() const { return *strips_; }
    MasterSection& Master() { return *master_; }
    CrossoverPanel& Crossover() { return *crossover_; }
    SpeakerLayout& Layout() { return *layout_; }
    DisplayDlg& TransferWindow() { return *display_; }
    XPButton* Button(int id) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildControls();
    void RegisterOwnCommands();
    XPButton* AddButton(int id, MainSlot slot, bool checkable);
    void Reskin();
    void ShowConnectButton();
    void LoadOutputsFromImage();

    void OnConnectButton();
    void OnCloseButton();
    void OnSourceVolume();
    void OnGraphChanged(int item);

    CZT350Doc& doc_;
    MenuCommands commands_;
    std::unique_ptr<QtMessageSink> sink_;
    std::unique_ptr<ConnectionSession> session_;
    std::unique_ptr<DialogCommands> dialogCommands_;
    ModelessDialogs* modeless_ = nullptr;

    int current_ = 0;
    int selectionKind_ = 0;
    int selectedIndex_ = 0;

    std::unique_ptr<ChannelStripsSection> strips_;
    std::unique_ptr<MasterSection> master_;
    std::unique_ptr<CrossoverPanel> crossover_;
    std::unique_ptr<SpeakerLayout> layout_;
    std::map<int, XPButton*> buttons_;
    xSkinButton* minimise_ = nullptr;
    xSkinButton* close_ = nullptr;
    CFStatic* graph_ = nullptr;
    QWidget* eqFrame_ = nullptr;
    DisplayDlg* display_ = nullptr;
    ViewFrontEnd* frontEnd_ = nullptr;
    FormKeyboard* keyboard_ = nullptr;

    EditSession* edits_ = nullptr;
    EditBar* editBar_ = nullptr;
    std::unique_ptr<TuningFileActions> files_;
    std::unique_ptr<EditMenu> editMenu_;
    std::unique_ptr<MainMenus> menus_;

    std::vector<ViewPanel*> panels_;
};
