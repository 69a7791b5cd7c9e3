/*
 * Lets a window take tuning files dropped on it by filtering the window's own drag and drop
 * events. Enter, move and drop all decide with the same TuningFiles list, and only a drop hands
 * that list to the callback.
 */
#include "shell/FileDropFilter.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include "view/TuningFileOpener.h"

FileDropFilter::FileDropFilter(QWidget& window, std::function<void(const QStringList&)> dropped)
    : QObject(&window), dropped_(std::move(dropped)) {
    // Without this the window gets no drag events for the filter to see.
    window.setAcceptDrops(true);
    window.installEventFilter(this);
}

QStringList FileDropFilter::TuningFiles(const QMimeData* data) {
    QStringList files;
    if (data == nullptr || !data->hasUrls()) {
        return files;
    }
    for (const QUrl& url : data->urls()) {
        // Remote URLs are skipped, and so are local files that IsTuningFile rejects; the order of
        // the drag is kept.
        if (url.isLocalFile() && TuningFileOpener::IsTuningFile(url.toLocalFile())) {
            files << url.toLocalFile();
        }
    }
    return files;
}

bool FileDropFilter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast covers both event types.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (!TuningFiles(drag->mimeData()).isEmpty()) {
                drag->acceptProposedAction();
            } else {
                drag->ignore();
            }
            // The event is always consumed, so the window's own handlers never see a drag.
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QStringList files = TuningFiles(drop->mimeData());
            if (files.isEmpty()) {
                drop->ignore();
                return true;
            }
            // Only a drop that carries tuning files is accepted and passed on.
            drop->acceptProposedAction();
            dropped_(files);
            return true;
        }
        default:
            return QObject::eventFilter(watched, event);
    }
}
