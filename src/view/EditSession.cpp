#include "view/EditSession.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QTimer>
#include <string>

#include "model/ActionNames.h"
#include "view/TuningFileActions.h"
#include "view/ZT350View.h"

namespace {

// Turns of the wheel on one control make one action once they pause this long.
constexpr int kWheelPauseMs = 400;
// A release's action is taken this long after it: the response graph reports a drag (and the EQ
// panel copies it to linked channels) within its 50 ms period.
constexpr int kReleaseSettleMs = 120;

const ActionName kReadBackCleared{"history cleared: settings read from the unit",
                                  "历史已清除：已从设备读取设置"};

ActionName RecallCleared(int slot) {
    const std::string number = std::to_string(slot);
    return {"history cleared: slot " + number + " recalled", "历史已清除：已调用音效" + number};
}

}  // namespace

EditSession::EditSession(CZT350View& view) : QObject(&view), view_(view) {
    wheelPause_ = new QTimer(this);
    wheelPause_->setSingleShot(true);
    wheelPause_->setInterval(kWheelPauseMs);
    connect(wheelPause_, &QTimer::timeout, this, [this] { Settle(); });
    releaseSettle_ = new QTimer(this);
    releaseSettle_->setSingleShot(true);
    releaseSettle_->setInterval(kReleaseSettleMs);
    connect(releaseSettle_, &QTimer::timeout, this, [this] { Settle(); });
    qApp->installEventFilter(this);
}

EditSession::~EditSession() {
    qApp->removeEventFilter(this);
}

ProgramState EditSession::Now() {
    return ProgramState::Capture(view_.Program());
}

void EditSession::Start() {
    const ProgramState now = Now();
    history_.Reset(now);
    ab_.Reset();
    saved_ = now;
    synced_ = now;
    emit Changed();
}

void EditSession::Settle() {
    releaseSettle_->stop();
    wheelPause_->stop();
    if (scopeDepth_ > 0 || restoring_) {
        return;
    }
    const ProgramState now = Now();
    if (now == history_.Base()) {
        return;
    }
    history_.Record(action_names::Of(history_.Base(), now), now);
    emit Changed();
}

void EditSession::Begin(const ActionName& name) {
    if (scopeDepth_ == 0) {
        Settle();  // what came before is an action of its own
        scopeName_ = name;
    }
    ++scopeDepth_;
}

void EditSession::End() {
    if (scopeDepth_ == 0 || --scopeDepth_ > 0) {
        return;
    }
    if (history_.Record(scopeName_.value_or(ActionName{}), Now())) {
        emit Changed();
    }
    scopeName_.reset();
}

void EditSession::Restore(const ProgramState& state) {
    restoring_ = true;
    view_.Files().RestoreProgramState(state);
    restoring_ = false;
}

bool EditSession::Undo() {
    Settle();
    const std::optional<ProgramState> state = history_.Undo();
    if (!state) {
        return false;
    }
    Restore(*state);
    emit Changed();
    return true;
}

bool EditSession::Redo() {
    Settle();
    const std::optional<ProgramState> state = history_.Redo();
    if (!state) {
        return false;
    }
    Restore(*state);
    emit Changed();
    return true;
}

void EditSession::SwitchAB() {
    Settle();
    const ProgramState target = ab_.Switch(Now(), history_);
    Restore(target);
    emit Changed();
}

void EditSession::CopyTo(ABComparison::Side to) {
    Settle();
    const ActionName& name = to == ABComparison::Side::B ? action_names::kCopyAToB : action_names::kCopyBToA;
    if (const std::optional<ProgramState> target = ab_.Copy(to, Now(), name)) {
        Restore(*target);
        history_.Record(name, Now());
    }
    emit Changed();
}

void EditSession::ReadFromUnit(int slot) {
    const ProgramState now = Now();
    const bool hadHistory = history_.CanUndo() || history_.CanRedo();
    history_.Reset(now);
    saved_ = now;
    synced_ = now;
    if (hadHistory) {
        emit HistoryCleared(slot > 0 ? RecallCleared(slot) : kReadBackCleared);
    }
    emit Changed();
}

bool EditSession::Unsaved() {
    return Now() != saved_;
}

void EditSession::MarkSaved() {
    saved_ = Now();
    emit Changed();
}

bool EditSession::UnsentEdits() {
    return Now() != synced_;
}

void EditSession::MarkSynced() {
    synced_ = Now();
}

bool EditSession::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType()) {
        return false;  // the window's own copy of an event that reaches its widgets next
    }
    const bool keyEvent = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if (keyEvent && static_cast<const QKeyEvent*>(event)->isAutoRepeat()) {
        return false;  // a held key is one press however often it repeats
    }
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
            // Whatever changed before this press was an action of its own.
            Settle();
            break;
        case QEvent::MouseButtonRelease:
        case QEvent::KeyRelease:
            // Once the release has done its work (a press before then takes it at once).
            releaseSettle_->start();
            break;
        case QEvent::Wheel:
            wheelPause_->start();
            break;
        default:
            break;
    }
    return false;
}
