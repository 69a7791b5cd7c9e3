/*
 * Drives the main window through a scripted demonstration that saves pictures. The constructor
 * queues lambdas in steps_, and a timer runs one of them per kStepMs tick. Tuning steps pick a
 * channel, move its fader, choose a speaker type and shape four EQ bands. Then either one
 * main-window picture goes to the target .png, or guide pictures of the main window, link dialog
 * and mixer are written into the target folder. The final step exits with 0, and a failed save
 * exits with 1.
 */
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
#include "platform/ImageFile.h"
#include "shell/MainFrm.h"
#include "view/CH_Link_Dlg.h"
#include "view/ChannelStripsSection.h"
#include "view/LimiterDlg.h"
#include "view/OutputDlg.h"
#include "view/PopupMenu.h"
#include "view/ViewIds.h"
#include "view/ZT350View.h"

namespace {

constexpr int kStepMs = 400;
constexpr int kReadBackWaitTicks = 25;  // 10 s at kStepMs

// Band gain codes: 200 is 0 dB, one step 0.1 dB.
struct BandShape {
    int band;
    int gainCode;
};
// With 200 as 0 dB and 0.1 dB per step, band 3 goes to +6.0 dB (260) and band 9 to -4.5 dB (155).
constexpr BandShape kShape[] = {{3, 260}, {9, 155}, {16, 230}, {24, 170}};

template <typename T>
T* TopLevel() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<T*>(widget); found != nullptr && found->isVisible()) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

DemoScript::DemoScript(CMainFrame& frame, CZT350View& view, QString target)
    : frame_(frame), view_(view), target_(std::move(target)) {
    timer_.setInterval(kStepMs);
    connect(&timer_, &QTimer::timeout, this, &DemoScript::Next);
    AddTuningSteps();
    if (IsSinglePicture(target_)) {
        AddSinglePictureSteps();
    } else {
        AddGuideSteps();
    }
    steps_.push_back([] { QApplication::exit(0); });
}

bool DemoScript::IsSinglePicture(const QString& target) {
    return target.endsWith(QLatin1String(".png"), Qt::CaseInsensitive);
}

void DemoScript::AddTuningSteps() {
    steps_.push_back([this] { view_.Strips().Strip(kChannel).header->click(); });
    steps_.push_back([this] {
        BitmapSlider* fader = view_.Strips().Strip(kChannel).fader;
        fader->SetValueMirrored(kGainStep);
        emit fader->settled(fader->Position());
    });
    steps_.push_back([this] {
        // The hook's callback picks the menu entry whose command is kCmdSpeakerTypeFirst +
        // kSpeakerCode; the hook lasts only until this step returns.
        PopupHook hook([](QMenu& menu, const QPoint&) {
            return PopupHook::FindCommand(menu, kCmdSpeakerTypeFirst + kSpeakerCode);
        });
        view_.Strips().Strip(kChannel).speakerType->click();
    });
    steps_.push_back([this] {
        for (const BandShape& shape : kShape) {
            ShapeBand(shape.band, shape.gainCode);
        }
    });
}

// As the band's fader reports a drag that settles there.
void DemoScript::ShapeBand(int band, int gainCode) {
    auto* eq = view_.findChild<OutputDlg*>();
    // Does nothing when no EQ dialog exists or the band lies beyond the bands it shows.
    if (eq == nullptr || band >= eq->VisibleBands()) {
        return;
    }
    BitmapSlider* fader = eq->Band(band).fader;
    fader->SetValueMirrored(gainCode);
    emit fader->settled(fader->Position());
}

void DemoScript::AddSinglePictureSteps() {
    steps_.push_back([this] { view_.Commands().Run(kCmdLanguage); });
    steps_.push_back([this] { Save(frame_, QFileInfo(target_).absoluteFilePath()); });
}

void DemoScript::AddGuideSteps() {
    const auto language = [] {
        // Evaluated when a step runs, so the last picture is named after the language switched to
        // just before it.
        return g_nLanguage.load() == kLangChinese ? QStringLiteral("zh") : QStringLiteral("en");
    };
    steps_.push_back([this, language] { Save(frame_, GuidePicture(QStringLiteral("main-") + language())); });
    // The link dialog is modal. It is opened from a timer of its own, because a timer does not fire
    // again while its handler is still running, and the script's next steps run in the dialog's loop.
    steps_.push_back([this] {
        QTimer::singleShot(0, this, [this] {
            if (XPButton* link = view_.Button(kIdLink)) {
                link->click();
            }
        });
    });
    steps_.push_back([this] {
        // If the dialog has not appeared by this tick, the step does nothing and no link picture
        // is written.
        if (auto* dialog = TopLevel<CH_Link_Dlg>()) {
            Save(*dialog, GuidePicture(QStringLiteral("link")));
            dialog->reject();
        }
    });
    steps_.push_back([this] {
        if (XPButton* mixer = view_.Button(kIdMixer)) {
            mixer->click();
        }
    });
    steps_.push_back([this] {
        if (auto* mixer = TopLevel<LimiterDlg>()) {
            Save(*mixer, GuidePicture(QStringLiteral("mixer")));
            mixer->close();
        }
    });
    steps_.push_back([this] { view_.Commands().Run(kCmdLanguage); });
    steps_.push_back([this, language] { Save(frame_, GuidePicture(QStringLiteral("main-") + language())); });
}

QString DemoScript::GuidePicture(const QString& name) const {
    return QDir(target_).absoluteFilePath(name + QStringLiteral(".png"));
}

// Creates the picture's folder first. Each written path is printed and flushed so a caller reading
// stdout sees it at once; a failure stops the timer before asking for exit status 1.
bool DemoScript::Save(QWidget& widget, const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString problem;
    if (!ImageFile::Save(widget.grab().toImage(), path, "PNG", &problem)) {
        std::fprintf(stderr, "dsptune: cannot write %s (%s)\n", qPrintable(path), qPrintable(problem));
        timer_.stop();
        QApplication::exit(1);
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    std::fflush(stdout);
    return true;
}

void DemoScript::Start() {
    timer_.start();
}

bool DemoScript::Ready() const {
    const ConnectionSession* session = view_.Session();
    // With no session there is nothing to wait for; with one, the script waits until the unit is
    // online and the session is idle.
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
