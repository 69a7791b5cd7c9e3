#pragma once

#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "controls/NumEdit.h"

// Skinned fader: a channel picture and a thumb picture (procedural ones when none are given).
// The thumb is dragged, click-stepped, or moved with keys and the wheel. Reports its position,
// posted: moved while it moves (at most one per timer period, and once when it takes the focus) and
// settled when it has settled. A vertical fader's position grows downwards; owners that want "up is
// more" use SetValueMirrored.
class BitmapSlider : public QWidget {
    Q_OBJECT

public:
    explicit BitmapSlider(int id, QWidget* parent = nullptr);

    int Id() const { return id_; }

    // A null pixmap releases the picture. The control takes its size from the channel picture
    // and the thumb size from the thumb picture.
    void SetChannelBitmaps(const QPixmap& channel, const QPixmap& active = {}, bool transparent = false,
                           QColor key = {});
    void SetThumbBitmaps(const QPixmap& thumb, const QPixmap& active = {}, bool transparent = false,
                         QColor key = {});
    void SetRange(int minimum, int maximum);
    void SetPage(int page) { page_ = page; }
    void SetMargins(int left, int right, int top, int bottom);
    void SetVertical(bool vertical);
    void SetDirect(bool direct) { direct_ = direct; }
    void SetKeysReversed(bool reversed) { keysReversed_ = reversed; }
    void SetPartner(NumEdit* partner) { partner_ = partner; }

    void SetPosition(int value);
    void SetValueMirrored(int value);
    // A linked crossover's frequency changed: only keep the position in range and repaint.
    void FollowFrequency(int hz);
    // Takes the focus and shows the focus mark (the EQ panel's arrow keys move it between faders).
    void SetFocusMark();

    int Position() const { return position_; }
    int Minimum() const { return minimum_; }
    int Maximum() const { return maximum_; }
    bool IsVertical() const { return vertical_; }
    bool IsDragging() const { return dragging_; }
    bool IsFocusMarked() const { return focused_; }

    // Geometry along the travel axis, in control pixels.
    int CentreFor(int position) const;
    int PositionFor(int centre) const;
    QSize ThumbSize() const;

    QSize sizeHint() const override;

signals:
    void moved(int position);
    void settled(int position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void PostMoved();
    void PostSettled();
    void OnTimer();
    int Along(const QPointF& p) const;
    int TravelLength() const;
    int LowEnd() const;
    int ThumbAlong() const;
    int Limited(int value) const;
    void DrawChannel(QPainter& p) const;
    void DrawThumb(QPainter& p) const;

    int id_;
    int minimum_ = 0;
    int maximum_ = 100;
    int position_ = 0;
    int page_ = 20;
    bool vertical_ = false;
    bool direct_ = true;
    bool keysReversed_ = false;
    QPixmap channel_, channelActive_, thumb_, thumbActive_;
    int marginLeft_ = 0, marginRight_ = 0, marginTop_ = 0, marginBottom_ = 0;
    bool dragging_ = false;
    bool dirty_ = false;
    bool focused_ = false;
    int grabOffset_ = 0;
    int wheelRest_ = 0;
    QTimer timer_;
    QPointer<NumEdit> partner_;
};
