#pragma once

#include <QPixmap>
#include <QWidget>

// Progress bar from two pictures: the empty bar, and over it the left part of the full bar.
class MyProgressCtrl : public QWidget {
    Q_OBJECT

public:
    explicit MyProgressCtrl(int id, QWidget* parent = nullptr);

    void SetBitmaps(const QPixmap& empty, const QPixmap& full);
    void SetRange(int lower, int upper);
    void SetPos(int position);
    int GetPos() const { return position_; }
    // Width of the full bar's part shown for the current position.
    int FilledWidth() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap empty_, full_;
    int lower_ = 0;
    int upper_ = 100;
    int position_ = 0;
};
