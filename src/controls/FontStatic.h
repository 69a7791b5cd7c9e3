#pragma once

#include <QColor>
#include <QWidget>

// Static text in its own "Arial" font of a given height, centred on one line, in its own text
// colour over its own background colour (or the owner's picture when none is set).
class FontStatic : public QWidget {
    Q_OBJECT

public:
    explicit FontStatic(int id, QWidget* parent = nullptr);

    void SetText(const QString& text);
    QString Text() const { return text_; }
    void SetFontSize(int pixelHeight);
    void SetTextColour(QColor colour);
    // An invalid colour lets the owner's picture show through.
    void SetBackgroundColour(QColor colour);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QColor textColour_{0, 0, 0};
    QColor background_;
};
