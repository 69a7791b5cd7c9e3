#pragma once

#include <QObject>
#include <QStringList>
#include <functional>

class QMimeData;
class QWidget;

// Lets a window take tuning files dropped on it: the drag is accepted only when it carries at
// least one local .dsps or .dspa file, and the drop hands those files over.
class FileDropFilter : public QObject {
public:
    FileDropFilter(QWidget& window, std::function<void(const QStringList&)> dropped);

    // The local tuning files among the dragged data, in order.
    static QStringList TuningFiles(const QMimeData* data);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const QStringList&)> dropped_;
};
