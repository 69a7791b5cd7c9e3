#pragma once

#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "controls/ComBoxList.h"

// Owner-drawn selector with its own drop-down list. Choosing an item in the list, with the keys, or
// turning the wheel over the closed box posts chosen(item index).
class ComBoxBtn : public QWidget {
    Q_OBJECT

public:
    explicit ComBoxBtn(int id, QWidget* parent = nullptr);

    int AddString(const QString& text);
    void ResetContent();
    // Replaces the items (a language change) and keeps the selection where it still exists.
    void SetItems(const QStringList& items);
    void SetCurSel(int index);  // -1 clears the selection
    int GetCurSel() const { return current_; }
    int GetCount() const { return static_cast<int>(items_.size()); }
    QString GetText(int index) const;
    QString CurrentText() const { return GetText(current_); }

    void SetBitmaps(const QPixmap& normal, const QPixmap& hover = {});
    void SetTextColour(QColor colour);
    void SetCursorFlag(bool on);

    bool IsListOpen() const;
    ComBoxList* List() const { return list_; }
    void OpenList();

    QSize sizeHint() const override;

signals:
    void chosen(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void Choose(int index);
    void Post(int index);

    QStringList items_;
    int current_ = -1;
    QPixmap normal_, hover_pm_;
    QColor text_{255, 255, 255};
    bool hover_ = false;
    int wheelRest_ = 0;
    QPointer<ComBoxList> list_;
};
