// Before any Qt header: the simulated bus has a member that Qt's keyword macros would rewrite.
#include "link/SimulatedBus.h"

#include "shell/ZT350App.h"

#include <QApplication>
#include <cstdio>

#include "graph/Gallery.h"
#include "link/ConnectionSession.h"
#include "link/HidapiBus.h"
#include "link/ProcessClaimStore.h"
#include "link/SharedClaimStore.h"
#include "link/SteadyClock.h"
#include "link/VirtualHidBus.h"
#include "model/DataDefine.h"
#include "model/DeviceImage.h"
#include "model/ZT350Doc.h"
#include "platform/SystemLanguage.h"
#include "shell/AboutSoftDlg.h"
#include "shell/DemoScript.h"
#include "shell/MainFrm.h"
#include "sim/SimulatedUnit.h"
#include "view/ViewIds.h"
#include "view/ZT350View.h"

CZT350App::CZT350App() = default;

CZT350App::~CZT350App() {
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
    return SystemLanguage::IsChinesePrc() ? kLangChinese : kLangEnglish;
}

bool CZT350App::End(int code) {
    exitCode_ = code;
    return false;
}

void CZT350App::CreateLink(const ShellOptions& options) {
    clock_ = std::make_unique<SteadyClock>();
    if (options.simulate) {
        // A unit inside this process: its path means nothing to other copies of the program.
        unit_ = std::make_shared<SimulatedUnit>();
        auto bus = std::make_unique<SimulatedBus>();
        bus->Plug(unit_);
        bus_ = std::move(bus);
        claims_ = std::make_unique<ProcessClaimStore>();
        return;
    }
    claims_ = std::make_unique<SharedClaimStore>();
    if (const auto path = VirtualHidBus::ResolvePath(options.virtualHid.toStdString())) {
        bus_ = std::make_unique<VirtualHidBus>(*path);
    } else {
        bus_ = std::make_unique<HidapiBus>();
    }
}

bool CZT350App::InitInstance(const QStringList& arguments) {
    const ShellOptions options = ShellOptions::Parse(arguments);
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "dsptune: %s\n%s", qPrintable(options.error), qPrintable(ShellOptions::Usage()));
        return End(2);
    }
    if (options.help) {
        std::printf("%s", qPrintable(ShellOptions::Usage()));
        return End(0);
    }
    g_nLanguage.store(StartLanguage(options.language));

    if (!options.galleryFolder.isEmpty()) {
        QString error;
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

    TheDeviceImage().InitImage();
    CreateLink(options);
    doc_ = std::make_unique<CZT350Doc>();
    frame_ = std::make_unique<CMainFrame>();
    view_ = new CZT350View(*doc_, frame_.get());
    frame_->SetView(view_);
    view_->AttachBus(*bus_, *clock_, *claims_);
    view_->SetCommandHandler(kCmdAbout, [this] { OnAbout(); });
    view_->OnInitialUpdate();
    frame_->CentreOnScreen();
    frame_->show();

    if (!options.demoPicture.isEmpty()) {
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

void CZT350App::ExitInstance() {
    demo_.reset();
    if (view_ != nullptr) {
        view_->ShutdownLink();
    }
    view_ = nullptr;
    frame_.reset();
    doc_.reset();
    claims_.reset();
    bus_.reset();
    clock_.reset();
    unit_.reset();
}
