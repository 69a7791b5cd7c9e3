#include "controls/ControlAccessibility.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

#include "controls/BitmapSlider.h"
#include "controls/ComBoxBtn.h"
#include "controls/ComBoxList.h"
#include "controls/NumEdit.h"

namespace {

// A fader: a slider whose value is its position in its range.
class FaderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit FaderAccessible(BitmapSlider* fader) : QAccessibleWidget(fader, QAccessible::Slider) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ValueInterface ? static_cast<QAccessibleValueInterface*>(this)
                                                   : QAccessibleWidget::interface_cast(type);
    }
    QVariant currentValue() const override { return Fader()->Position(); }
    void setCurrentValue(const QVariant& value) override { Fader()->SetPosition(value.toInt()); }
    QVariant maximumValue() const override { return Fader()->Maximum(); }
    QVariant minimumValue() const override { return Fader()->Minimum(); }
    QVariant minimumStepSize() const override { return 1; }

private:
    BitmapSlider* Fader() const { return static_cast<BitmapSlider*>(widget()); }
};

// A numeric entry: a spin box (the arrow keys step it) whose value reads as its text, in the
// value's own unit (dB, Hz, ms).
class EntryAccessible : public QAccessibleWidget {
public:
    explicit EntryAccessible(NumEdit* entry) : QAccessibleWidget(entry, QAccessible::SpinBox) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            return static_cast<const NumEdit*>(widget())->text();
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = true;
        return s;
    }
};

QAccessibleInterface* Factory(const QString& key, QObject* object) {
    if (key == QLatin1String("BitmapSlider")) {
        return new FaderAccessible(static_cast<BitmapSlider*>(object));
    }
    if (key == QLatin1String("NumEdit")) {
        return new EntryAccessible(static_cast<NumEdit*>(object));
    }
    if (key == QLatin1String("ComBoxBtn")) {
        return new QAccessibleWidget(static_cast<ComBoxBtn*>(object), QAccessible::ComboBox);
    }
    return nullptr;
}

}  // namespace

void ControlAccessibility::Install() {
    static const bool installed = [] {
        QAccessible::installFactory(&Factory);
        return true;
    }();
    (void)installed;
}

namespace {

// Before main(): an interface, once made for a control, is kept for the control's life, and the
// framework may make one while the control is still being built.
void InstallAtStart() {
    ControlAccessibility::Install();
}
Q_CONSTRUCTOR_FUNCTION(InstallAtStart)

}  // namespace
