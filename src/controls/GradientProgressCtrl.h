#pragma once

#include <QWidget>

// Progress bar whose filled part runs from green to blue, the rest white; optionally with the
// text "Complete" and the percentage in black.
class GradientProgressCtrl : public QWidget {
    Q_OBJECT

public:
    explicit GradientProgressCtrl(int id, QWidget* parent = nullptr);

    void SetRange(int lower, int upper);
    void SetPos(int position);
    int GetPos() const { return position_; }
    void SetShowText(bool on);
    // The text shown for the current position in the current language.
    QString PercentText() const;

    QSize sizeHint() const override { return {200, 18}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int lower_ = 0;
    int upper_ = 100;
    int position_ = 0;
    bool showText_ = false;
};
