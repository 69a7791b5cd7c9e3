#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "controls/NumEdit.h"

// Up-down control paired with a NumEdit (its buddy). It holds the range, steps the value (on the
// frequency grid for the grid types), and is the object through which owners read and write the
// value. committed(raw) reports every value the user gives the pair: the buddy's reports, passed on,
// and its own steps; while a button is held it shows every step but reports at most once per report
// period, plus once on release.
class NumSpin : public QWidget {
    Q_OBJECT

public:
    explicit NumSpin(int id, QWidget* parent = nullptr);

    int Id() const { return id_; }

    virtual void SetBuddy(NumEdit* buddy);
    virtual NumEdit* GetBuddy() const { return buddy_; }
    virtual void GetRange(int& minimum, int& maximum) const;
    // Also gives the buddy its range (its value becomes the minimum) and remembers the buddy's
    // value type, which decides grid snapping: set the buddy's type first to snap.
    virtual void SetRange(int minimum, int maximum);
    virtual int GetValue();
    // Outside the range: a "Data err" message box and nothing changes.
    virtual void SetValue(int raw);
    virtual bool IsModified() const;

    int Position() const { return position_; }
    bool IsPressed() const { return pressed_; }
    // One change request of the control: +1 / -1 per step, larger while it accelerates.
    void StepBy(int delta);
    // An arrow key in the buddy: the shown value moves the arrow's way. Frequency fields step along
    // the frequency grid whatever the order of their set-up; a Q field, whose raw value runs
    // against its Q, steps its raw value the other way.
    void StepShown(bool up);

    QSize sizeHint() const override { return {16, 22}; }

signals:
    void committed(int raw);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Step(int delta, bool grid);
    void ReportStep();
    void OnReportTick();
    void OnRepeat();
    int RepeatDelta() const;

    int id_;
    QPointer<NumEdit> buddy_;
    QMetaObject::Connection buddyReports_;
    int position_ = 0;
    int minimum_ = 0;
    int maximum_ = 100;
    int rememberedType_ = 0;
    bool pressed_ = false;
    bool changed_ = false;
    int heldDirection_ = 0;  // +1 upper button, -1 lower button, 0 none
    QTimer reportTimer_;
    QTimer repeatTimer_;
    QElapsedTimer held_;
};
