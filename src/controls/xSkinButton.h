#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <QPixmap>

// Caption-bar button of any shape: the window is cut to the pixels of a mask picture that differ
// from its transparent colour. Caption in "Arial" 18 px. Clicks arrive through clicked().
class xSkinButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit xSkinButton(int id, QWidget* parent = nullptr);

    void SetBitmaps(const QPixmap& normal, const QPixmap& hover = {}, const QPixmap& pressed = {});
    // Cuts the button to the mask; a null mask makes it rectangular again.
    void SetShapeMask(const QImage& mask, QColor transparent = Qt::black);
    void SetTextColour(QColor colour);
    void SetCursorFlag(bool on);

    bool IsHover() const { return hover_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QPixmap normal_, hover_pm_, pressed_;
    QColor text_{255, 255, 255};
    bool hover_ = false;
};
