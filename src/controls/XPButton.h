#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>

// The bitmap button of the view and the panels, also used as a check button. Each look (unchecked,
// checked) has a normal, a hover and a focus picture, plus a pressed and an inactive one; the
// button takes the size of its normal picture. Without pictures it draws a procedural face.
// Clicks arrive through QAbstractButton's clicked().
class XPButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit XPButton(int id, QWidget* parent = nullptr);

    void SetBitmaps(const QPixmap& normal, const QPixmap& hover, const QPixmap& focus,
                    const QPixmap& checkedNormal = {}, const QPixmap& checkedHover = {},
                    const QPixmap& checkedFocus = {});
    void SetPressedBitmaps(const QPixmap& unchecked, const QPixmap& checked = {});
    void SetInactiveBitmaps(const QPixmap& unchecked, const QPixmap& checked = {});
    void SetTransparentColour(QColor key);
    void SetTextColours(QColor normal, QColor hover);
    void SetCursorFlag(bool on);

    bool IsHover() const { return hover_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    enum State { kNormal, kHover, kFocus, kPressed, kInactive, kStates };
    const QPixmap& PictureFor(State state, bool checked) const;
    void Rekey();

    QPixmap source_[2][kStates];
    QPixmap keyed_[2][kStates];
    QColor key_;
    QColor textNormal_{255, 255, 255};
    QColor textHover_{255, 230, 140};
    bool hover_ = false;
};
