/*
 * Holds one pending file name and opens it through TuningFileActions once Ready allows it; until
 * then a 100 ms timer keeps retrying. Open stores the name and schedules a first attempt through
 * the event loop. TryNow clears the pending name before opening, then emits Opened.
 */
#include "view/TuningFileOpener.h"

#include <QApplication>
#include <optional>
#include <utility>

#include "link/ConnectionSession.h"
#include "link/SlotTransfers.h"
#include "view/TuningFileActions.h"
#include "view/ZT350View.h"

namespace {

constexpr int kRetryMs = 100;

}  // namespace

TuningFileOpener::TuningFileOpener(CZT350View& view) : QObject(&view), view_(view) {
    retry_.setInterval(kRetryMs);
    connect(&retry_, &QTimer::timeout, this, &TuningFileOpener::TryNow);
}

// Example: "tune.DSPS" and "a.dspa" give true; "a.dsp" gives false.
bool TuningFileOpener::IsTuningFile(const QString& path) {
    return path.endsWith(QStringLiteral(".dsps"), Qt::CaseInsensitive) ||
           path.endsWith(QStringLiteral(".dspa"), Qt::CaseInsensitive);
}

void TuningFileOpener::Open(const QStringList& files) {
    if (files.isEmpty()) {
        return;
    }
    // A later Open before the attempt replaces the pending name.
    pending_ = files.front();
    // After the events already posted (the start-up connection among them).
    QTimer::singleShot(0, this, &TuningFileOpener::TryNow);
}

bool TuningFileOpener::Ready() const {
    // Not ready while any modal widget is up or the view's sound-effect state is nonzero.
    if (QApplication::activeModalWidget() != nullptr || view_.SoundEffectState() != 0) {
        return false;
    }
    ConnectionSession* session = view_.Session();
    if (session == nullptr) {
        // With no session there is no connection to wait for.
        return true;
    }
    // Identifying the unit (connected, no name yet) or reading it back (busy).
    return !session->Busy() && !(session->Connected() && session->DeviceName().empty());
}

void TuningFileOpener::TryNow() {
    if (pending_.isEmpty()) {
        retry_.stop();
        return;
    }
    if (!Ready()) {
        retry_.start();
        return;
    }
    retry_.stop();
    // std::exchange empties pending_ before the open runs, so a timer tick during the open's own
    // dialogs finds nothing to do. Opened is emitted whatever the open command returned.
    const QString file = std::exchange(pending_, QString());
    view_.Files().OpenTuningFile(file);
    emit Opened(file);
}
