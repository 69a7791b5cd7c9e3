#pragma once

#include <QDialog>
#include <array>
#include <functional>

class BitmapSlider;
class NumEdit;
class NumSpin;

// The source volume dialog: a level 0..100 per signal source, bytes 0..4 of the source volume
// table (system item 48); the sources of bytes 0, 2 and 4 are shown. Each change is stored in the
// table at once and handed to `changed`, which queues the write of item 48.
class SvolumeDLG : public QDialog {
    Q_OBJECT

public:
    SvolumeDLG(QWidget* parent, std::function<void()> changed);

    static constexpr int kBytes = 5;
    static bool IsShown(int byte) { return byte % 2 == 0; }

    BitmapSlider* Fader(int byte) const { return rows_[static_cast<std::size_t>(byte)].fader; }
    NumEdit* Entry(int byte) const { return rows_[static_cast<std::size_t>(byte)].entry; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        BitmapSlider* fader = nullptr;
        NumEdit* entry = nullptr;
        NumSpin* spin = nullptr;
    };
    void OnFader(int byte, int position);
    void OnEntry(int byte, int level);
    void Store(int byte, int level);
    void FocusNextEntry(const QObject* from);

    std::function<void()> changed_;
    std::array<Row, kBytes> rows_{};
};
