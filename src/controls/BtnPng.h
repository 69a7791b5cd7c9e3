#pragma once

#include <QAbstractButton>
#include <QPixmap>

// Button drawn from PNG images over its owner's background: normal, hover and pressed images for
// the unchecked and the checked look, or just a pair (normal, active). It takes the size of its
// first image. Clicks arrive through QAbstractButton's clicked().
class BtnPng : public QAbstractButton {
    Q_OBJECT

public:
    explicit BtnPng(int id, QWidget* parent = nullptr);

    void SetImages(const QPixmap& normal, const QPixmap& hover, const QPixmap& pressed,
                   const QPixmap& checkedNormal = {}, const QPixmap& checkedHover = {},
                   const QPixmap& checkedPressed = {});
    // The active image serves hover, pressed and the checked look.
    void SetImagePair(const QPixmap& normal, const QPixmap& active);
    // Decodes PNG bytes; a null pixmap when they are no PNG.
    static QPixmap DecodePng(const QByteArray& bytes);
    void SetCursorFlag(bool on);

    bool IsHover() const { return hover_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    enum State { kNormal, kHover, kPressed, kStates };
    QPixmap images_[2][kStates];
    bool hover_ = false;
};
