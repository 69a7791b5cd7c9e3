#pragma once

#include <QWidget>

// Group frame drawn in the system's shadow and highlight colours, its caption in "Arial".
class SxGroupBox : public QWidget {
    Q_OBJECT

public:
    explicit SxGroupBox(int id, QWidget* parent = nullptr);

    void SetText(const QString& text);
    QString Text() const { return text_; }
    void SetTextColour(QColor colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QColor colour_;
};
