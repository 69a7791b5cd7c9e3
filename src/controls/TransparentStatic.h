#pragma once

#include <QColor>
#include <QWidget>

// Static text drawn with the window's font on a transparent background, so the owner's picture
// shows through.
class CTransparentStatic : public QWidget {
    Q_OBJECT

public:
    explicit CTransparentStatic(int id, QWidget* parent = nullptr);

    void SetText(const QString& text);
    QString Text() const { return text_; }
    void SetTextColour(QColor colour);
    void SetAlignment(Qt::Alignment alignment);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QColor colour_{0, 0, 0};
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
};
