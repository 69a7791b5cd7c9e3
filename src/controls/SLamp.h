#pragma once

#include <QImage>
#include <QWidget>

// Horizontal level meter, green through yellow to red, with a falling peak mark.
class SLamp : public QWidget {
    Q_OBJECT

public:
    explicit SLamp(int id, QWidget* parent = nullptr);

    // The peak follows a larger level and is cleared by a level of 0; the level is limited to
    // 4..40 and the meter redrawn, after which the peak falls by one.
    void SetLevel(int level);
    int Level() const { return level_; }
    int Peak() const { return peak_; }
    // The picture of the last SetLevel.
    const QImage& Meter() const { return meter_; }

    QSize sizeHint() const override { return {120, 10}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Render();

    int level_ = 4;
    int peak_ = 0;
    QImage meter_;
};
