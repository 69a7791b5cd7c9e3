// Before any Qt header: the simulated bus has a member that Qt's keyword macros would rewrite.
#include "link/SimulatedBus.h"

#include "shell/ZT350App.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <utility>

#include "controls/ControlAccessibility.h"
#include "graph/Gallery.h"
#include "link/ConnectionSession.h"
#include "link/LinkTrace.h"
#include "link/ProcessClaimStore.h"
#include "link/SharedClaimStore.h"
#include "link/SteadyClock.h"
#include "link/SystemBuses.h"
#include "model/DataDefine.h"
#include "model/DeviceImage.h"
#include "model/ZT350Doc.h"
#include "platform/Dialogs.h"
#include "platform/EndRequests.h"
#include "platform/LogCategories.h"
#include "platform/QtLogSink.h"
#include "platform/SystemLanguage.h"
#include "platform/WindowSettings.h"
#include "shell/AboutSoftDlg.h"
#include "shell/AppIdentity.h"
#include "shell/ControlReport.h"
#include "shell/DemoScript.h"
#include "shell/DisplayScale.h"
#include "shell/FileDropFilter.h"
#include "shell/MainFrm.h"
#include "shell/SingleInstance.h"
#include "shell/UserGuide.h"
#include "shell/WindowPlacement.h"
#include "sim/SimulatedUnit.h"
#include "skin/TextTable.h"
#include "view/ScaleMenu.h"
#include "view/SimulatedUnitNote.h"
#include "view/TuningFileOpener.h"
#include "view/ViewIds.h"
#include "view/ZT350View.h"

CZT350App::CZT350App() = default;

CZT350App::~CZT350App() {
    // All teardown, in its required order, is in ExitInstance.
    ExitInstance();
}

int CZT350App::StartLanguage(ShellOptions::Language choice) {
    switch (choice) {
        case ShellOptions::Language::English:
            return kLangEnglish;
        case ShellOptions::Language::Chinese:
            return kLangChinese;
        case ShellOptions::Language::System:
            break;
    }
    // With no --lang, Chinese only when the system is Chinese for the PRC, English otherwise.
    return SystemLanguage::IsChinesePrc() ? kLangChinese : kLangEnglish;
}

bool CZT350App::End(int code) {
    // Records the process status and yields false, so InitInstance can end with "return End(n)".
    exitCode_ = code;
    return false;
}

void CZT350App::StartDiagnostics(const ShellOptions& options) {
    if (options.verbose) {
        // --verbose turns on every dsp.* logging category.
        QLoggingCategory::setFilterRules(QStringLiteral("dsp.*=true"));
    }
    logSink_ = std::make_unique<QtLogSink>();
    SetLogSink(logSink_.get());
}

void CZT350App::CreateLink(const ShellOptions& options) {
    clock_ = std::make_unique<SteadyClock>();
    if (!options.simulate) {
        // With an empty path or no virtual bus, the USB bus is used instead.
        bus_ = MakeVirtualHidBus(options.virtualHid.toStdString());
        if (bus_ == nullptr) {
            bus_ = MakeUsbBus();
        }
        // A unit that is there, even one another copy of the program holds, is the one to tune.
        if (!options.simulateIfNone || !bus_->Enumerate().empty()) {
            // A real unit's claim is seen by other copies of the program.
            claims_ = std::make_unique<SharedClaimStore>();
            return;
        }
        // --simulate-if-none found no unit, so the real bus is dropped and the simulated unit is
        // used.
        bus_.reset();
    }
    // A unit inside this process: its path means nothing to other copies of the program.
    unit_ = std::make_shared<SimulatedUnit>();
    auto bus = std::make_unique<SimulatedBus>();
    bus->Plug(unit_);
    bus_ = std::move(bus);
    // The claim only needs to hold within this process.
    claims_ = std::make_unique<ProcessClaimStore>();
}

bool CZT350App::InitInstance(const QStringList& arguments) {
    const ShellOptions options = ShellOptions::Parse(arguments);
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "dsptune: %s\n%s", qPrintable(options.error), qPrintable(ShellOptions::Usage()));
        // A bad command line ends with status 2, the usage on stderr.
        return End(2);
    }
    if (options.help) {
        std::printf("%s", qPrintable(ShellOptions::Usage()));
        return End(0);
    }
    g_nLanguage.store(StartLanguage(options.language));

    if (!options.galleryFolder.isEmpty()) {
        QString error;
        // The gallery needs no window and no unit. Every file written is printed, even when an
        // error follows, and then the program ends with status 1.
        const QStringList files = Gallery::Write(options.galleryFolder, &error);
        for (const QString& file : files) {
            std::printf("%s\n", qPrintable(file));
        }
        if (!error.isEmpty()) {
            std::fprintf(stderr, "dsptune: %s\n", qPrintable(error));
            return End(1);
        }
        return End(0);
    }

    AppIdentity::Apply();
    // A copy started by hand while one runs hands its files over and ends, before it looks for
    // the unit the running copy holds. Two units need two copies: --new-instance.
    if (!options.newInstance && options.demoPicture.isEmpty()) {
        instance_ = std::make_unique<SingleInstance>();
        // True means the running copy took the files, so this copy ends with status 0 before it
        // opens any unit.
        if (instance_->HandOverOrListen(options.files)) {
            qCInfo(lcShell) << "the running copy took the request";
            return End(0);
        }
    }

    TheDeviceImage().InitImage();
    StartDiagnostics(options);
    CreateLink(options);
    doc_ = std::make_unique<CZT350Doc>();
    // Before any control exists: an accessible interface, once made, is kept for the control's life.
    ControlAccessibility::Install();
    frame_ = std::make_unique<CMainFrame>();
    // The frame owns the view, so view_ is only a pointer that the frame's deletion makes stale.
    view_ = new CZT350View(*doc_, frame_.get());
    frame_->SetView(view_);
    // The frame goes before the bus, clock and claim store in ExitInstance, so they outlive the
    // view that uses them.
    view_->AttachBus(*bus_, *clock_, *claims_);
    if (const QByteArray path = qgetenv("DSP_TRACE"); !path.isEmpty()) {
        std::string error;
        // When the trace file cannot be opened, the error is printed and the program runs without
        // a trace.
        trace_ = LinkTrace::ToFile(path.toStdString(), *clock_, &error);
        if (trace_) {
            view_->Session()->Link().SetTrace(trace_.get());
            qCInfo(lcShell) << "tracing every frame to" << path;
        } else {
            std::fprintf(stderr, "dsptune: %s\n", error.c_str());
        }
    }
    view_->Commands().SetHandler(kCmdAbout, [this] { OnAbout(); });
    view_->Commands().SetHandler(kCmdUserGuide, [this] {
        if (!UserGuide::Open()) {
            Dialogs::Information(view_, TextTable::Text(TextId::MsgNoUserGuide, g_nLanguage.load()));
        }
    });
    for (const int percent : DisplayScale::kChoices) {
        // One handler for each scale choice, at the command id ScaleMenu gives it.
        view_->Commands().SetHandler(ScaleMenu::Command(percent), [this, percent] { ChooseScale(percent); });
    }
    if (unit_) {
        // unit_ is set only when the simulated unit is in use, so the note appears only then.
        new SimulatedUnitNote(*view_);  // owned by the view
    }
    endRequests_ = std::make_unique<EndRequests>([this](int request) { OnEndRequest(request); });
    view_->OnInitialUpdate();
    opener_ = new TuningFileOpener(*view_);
    // Dropped files take the same path as the open command and a later copy's files.
    new FileDropFilter(*frame_, [this](const QStringList& files) { opener_->Open(files); });
    if (instance_) {
        // Queued: the later copy's request is answered before any dialog the files bring.
        QObject::connect(
            instance_.get(), &SingleInstance::Requested, frame_.get(),
            [this](const QStringList& files) { OnLaterCopy(files); }, Qt::QueuedConnection);
    }
    if (!WindowPlacement::Restore(*frame_)) {
        // The remembered position is not used (none stored, off screen, or Wayland), so the window
        // is centred.
        frame_->CentreOnScreen();
    }
    frame_->show();
    // ExitInstance remembers the position only when the window was shown.
    shown_ = true;
    // Command-line files open once the window shows.
    opener_->Open(options.files);
    if (!options.describeControls.isEmpty()) {
        // Once the window has been laid out and shown.
        QTimer::singleShot(0, frame_.get(), [this, file = options.describeControls] {
            if (!ControlReport::Write(*frame_, file)) {
                // A failed report is printed, and the program keeps running.
                std::fprintf(stderr, "dsptune: cannot write %s\n", qPrintable(file));
            }
        });
    }

    if (!options.demoPicture.isEmpty()) {
        // The demo starts after the window shows and after the files are opened.
        demo_ = std::make_unique<DemoScript>(*frame_, *view_, options.demoPicture);
        demo_->Start();
    }
    return true;
}

void CZT350App::OnAbout() {
    QString device;
    if (ConnectionSession* session = view_->Session()) {
        // The identity area is a fixed field: the name ends at its first 0 byte.
        device = QString::fromLatin1(session->DeviceName().c_str()).trimmed();
    }
    AboutSoftDlg about(view_, device);
    about.exec();
}

void CZT350App::OnLaterCopy(const QStringList& files) {
    if (!frame_) {
        return;
    }
    // Leaves the minimized state first; show, raise and activateWindow then bring the window
    // forward before the files open.
    frame_->setWindowState((frame_->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    frame_->show();
    frame_->raise();
    frame_->activateWindow();
    opener_->Open(files);
}

void CZT350App::ChooseScale(int percent) {
    const int language = g_nLanguage.load();
    // False means the settings were not saved. Either way a message tells the user, since the
    // scale takes effect only at the next start.
    if (!WindowSettings::SetScalePercent(percent)) {
        Dialogs::Information(view_, TextTable::Text(TextId::MsgSettingsNotSaved, language));
        return;
    }
    Dialogs::Information(view_, TextTable::Text(TextId::MsgScaleNextStart, language));
}

void CZT350App::OnEndRequest(int request) {
    constexpr std::chrono::milliseconds kHeldEndCheck{200};
    ConnectionSession* session = view_ != nullptr ? view_->Session() : nullptr;
    // While a firmware update runs, the end is put off and checked again.
    if (session != nullptr && session->Flags().upgrade.load()) {
        // A unit left half updated may not start again.
        if (!std::exchange(endHeld_, true)) {
            std::fprintf(stderr,
                         "dsptune: the firmware update cannot be interrupted safely; the program ends once "
                         "it is over\n");
        }
        // Checks again every 200 ms with the same request until the update flag clears.
        QTimer::singleShot(kHeldEndCheck, frame_.get(), [this, request] { OnEndRequest(request); });
        return;
    }
    if (view_ != nullptr) {
        view_->ShutdownLink();
    }
    // The exit status follows the kind of end request.
    QCoreApplication::exit(EndRequests::ExitStatusFor(request));
}

void CZT350App::ExitInstance() {
    // End requests stop first, so none arrives during teardown.
    endRequests_.reset();
    if (frame_ && shown_) {
        // The position is read before the frame is destroyed.
        WindowPlacement::Remember(*frame_);
    }
    // The demo holds references to the frame and the view, so it goes before them.
    demo_.reset();
    if (view_ != nullptr) {
        // The link ends before the frame deletes the view.
        view_->ShutdownLink();
    }
    // The frame deletes the view, so the pointer is cleared first.
    view_ = nullptr;
    frame_.reset();
    // The trace goes after the frame, and with it the link that writes to it.
    trace_.reset();
    // The document and the link parts go after the view that uses them.
    doc_.reset();
    claims_.reset();
    bus_.reset();
    clock_.reset();
    unit_.reset();
    instance_.reset();
    if (logSink_) {
        // The sink is detached before it is destroyed, so no log message reaches a freed sink.
        SetLogSink(nullptr);
        logSink_.reset();
    }
}
