#include "shell/DemoScript.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPixmap>
#include <cstdio>

#include "controls/BitmapSlider.h"
#include "controls/ControlIds.h"
#include "controls/NumEdit.h"
#include "controls/XPButton.h"
#include "link/ConnectionSession.h"
#include "model/DataDefine.h"
#include "shell/MainFrm.h"
#include "view/PopupMenu.h"
#include "view/ViewIds.h"
#include "view/ZT350View.h"

namespace {
constexpr int kStepMs = 400;
constexpr int kReadBackWaitTicks = 25;  // 10 s at kStepMs
}  // namespace

DemoScript::DemoScript(CMainFrame& frame, CZT350View& view, QString picture)
    : frame_(frame), view_(view), picture_(std::move(picture)) {
    timer_.setInterval(kStepMs);
    connect(&timer_, &QTimer::timeout, this, &DemoScript::Next);
    steps_ = {
        [this] { view_.Strip(kChannel).header->click(); },
        [this] {
            BitmapSlider* fader = view_.Strip(kChannel).fader;
            fader->SetValueMirrored(kGainStep);
            view_.OnControlMessage(kMsgFaderSettled, static_cast<quintptr>(fader->Id()), fader->Position());
        },
        [this] {
            PopupHook hook([](QMenu& menu, const QPoint&) {
                return PopupHook::FindCommand(menu, kCmdSpeakerTypeFirst + kSpeakerCode);
            });
            view_.Strip(kChannel).speakerType->click();
        },
        [this] { view_.OnCommand(kCmdLanguage); },
        [this] {
            const QString path = QFileInfo(picture_).absoluteFilePath();
            QDir().mkpath(QFileInfo(path).absolutePath());
            if (!frame_.grab().save(path, "PNG")) {
                std::fprintf(stderr, "dsptune: cannot write %s\n", qPrintable(path));
                QApplication::exit(1);
                return;
            }
            std::printf("%s\n", qPrintable(path));
            std::fflush(stdout);
            QApplication::exit(0);
        },
    };
}

void DemoScript::Start() {
    timer_.start();
}

bool DemoScript::Ready() const {
    const ConnectionSession* session = view_.Session();
    return session == nullptr || (g_nOnline.load() != 0 && !session->Busy());
}

void DemoScript::Next() {
    // First the unit's read-back, so the script edits what the unit holds.
    if (step_ == 0 && !Ready() && ++waited_ < kReadBackWaitTicks) {
        return;
    }
    if (step_ < steps_.size()) {
        steps_[step_++]();
    }
}
