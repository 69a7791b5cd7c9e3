#pragma once

#include <QStringList>
#include <memory>

#include "shell/ShellOptions.h"

class ClaimStore;
class Clock;
class CMainFrame;
class CZT350Doc;
class CZT350View;
class DemoScript;
class EndRequests;
class HidBus;
class LinkTrace;
class QtLogSink;
class SimulatedUnit;
class SingleInstance;
class TuningFileOpener;

// The application: reads the command line, sets the interface language, prepares the device image,
// and creates the one document, the main window and the view with the way to the unit the command
// line chose (hidapi by default, the built-in simulated unit, or a unit on a socket; with
// --simulate-if-none the simulated unit stands in when no unit is found at start, and the window
// says so). Destroying it
// ends the link worker first, then the windows, then the bus.
class CZT350App {
public:
    CZT350App();
    ~CZT350App();
    CZT350App(const CZT350App&) = delete;
    CZT350App& operator=(const CZT350App&) = delete;

    // True to run the event loop; false to end at once with ExitCode().
    bool InitInstance(const QStringList& arguments);
    int ExitCode() const { return exitCode_; }
    // The end of the run: the link worker goes before any window.
    void ExitInstance();

    CMainFrame* MainFrame() const { return frame_.get(); }
    CZT350View* View() const { return view_; }
    SimulatedUnit* Unit() const { return unit_.get(); }

    // The language the command line or the system locale asks for: 1 Chinese, 0 English.
    static int StartLanguage(ShellOptions::Language choice);

private:
    bool End(int code);
    void CreateLink(const ShellOptions& options);
    // The log of every layer, and the trace DSP_TRACE names.
    void StartDiagnostics(const ShellOptions& options);
    void OnAbout();
    // A later copy of the program was started: the window comes forward and opens its files.
    void OnLaterCopy(const QStringList& files);
    void ChooseScale(int percent);
    // SIGTERM and its kin: the program ends as if its window were closed, letting the unit go; not
    // during a firmware update, which it waits out.
    void OnEndRequest(int request);

    int exitCode_ = 0;
    bool shown_ = false;
    std::shared_ptr<SimulatedUnit> unit_;
    std::unique_ptr<HidBus> bus_;
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<ClaimStore> claims_;
    std::unique_ptr<QtLogSink> logSink_;
    std::unique_ptr<LinkTrace> trace_;  // outlives the view's link
    std::unique_ptr<CZT350Doc> doc_;
    std::unique_ptr<CMainFrame> frame_;
    CZT350View* view_ = nullptr;  // owned by the frame
    std::unique_ptr<DemoScript> demo_;
    std::unique_ptr<SingleInstance> instance_;
    TuningFileOpener* opener_ = nullptr;  // owned by the view
    std::unique_ptr<EndRequests> endRequests_;
    bool endHeld_ = false;  // an end request waits for a firmware update to finish
};
