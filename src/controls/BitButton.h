#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>
#include <QPointer>

// Bitmap button with a caption drawn over its picture: normal, hover and pressed pictures for the
// unchecked and the checked look (a missing checked picture takes its unchecked twin; no picture at
// all fills the face colour) and a text colour for each of the six. Its hover is passed on to up
// to two linked buttons while it is not checked. A right press posts menuRequested() (the
// sound-effect slot buttons open their slot menu on it).
class BitButton : public QAbstractButton {
    Q_OBJECT

public:
    enum State { kNormal, kHover, kPressed, kStates };

    explicit BitButton(int id, QWidget* parent = nullptr);

    void SetBitmaps(const QPixmap& normal, const QPixmap& hover, const QPixmap& pressed,
                    const QPixmap& checkedNormal = {}, const QPixmap& checkedHover = {},
                    const QPixmap& checkedPressed = {});
    void SetTransparentColour(QColor key);
    void SetTextColour(State state, bool checked, QColor colour);
    void SetLinkedButtons(BitButton* first, BitButton* second = nullptr);
    void SetHover(bool hover);
    void SetCursorFlag(bool on);

    bool IsHover() const { return hover_; }

    QSize sizeHint() const override;

signals:
    void menuRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void ChangeHover(bool hover);
    void Rekey();

    QPixmap source_[2][kStates];
    QPixmap keyed_[2][kStates];
    QColor key_;
    QColor text_[2][kStates];
    bool hover_ = false;
    QPointer<BitButton> linked_[2];
};
