/*
 * Collects a window's visible controls as JSON. Describe walks every descendant widget and keeps
 * those that are shown, belong to this window rather than a separate top-level child, and match a
 * control class. For each it records names, tooltip, accessibility data and window-relative
 * geometry. Write saves the array as indented JSON.
 */
#include "shell/ControlReport.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QWidget>

#include "controls/BitmapSlider.h"
#include "controls/ComBoxBtn.h"
#include "controls/ComBoxList.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "graph/FStatic.h"

bool ControlReport::IsControl(const QWidget& widget) {
    const QWidget* w = &widget;
    return qobject_cast<const QAbstractButton*>(w) != nullptr ||
           qobject_cast<const QLineEdit*>(w) != nullptr ||
           qobject_cast<const QAbstractSlider*>(w) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(w) != nullptr ||
           qobject_cast<const QComboBox*>(w) != nullptr || qobject_cast<const BitmapSlider*>(w) != nullptr ||
           qobject_cast<const ComBoxBtn*>(w) != nullptr || qobject_cast<const NumSpin*>(w) != nullptr ||
           qobject_cast<const CFStatic*>(w) != nullptr;
}

QJsonArray ControlReport::Describe(const QWidget& window) {
    QJsonArray controls;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        // window() differs for widgets inside separate dialogs parented to this window, so those
        // are left to their own report.
        if (!w->isVisible() || w->window() != &window || !IsControl(*w)) {
            continue;
        }
        // Without an accessible interface, the name falls back to the widget's accessibleName
        // property and role is -1.
        const QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(w);
        // mapTo gives the top-left corner in window coordinates. For example, a button at (5,5)
        // inside a panel at (100,40) reports (105,45).
        const QRect at(w->mapTo(&window, QPoint(0, 0)), w->size());
        controls.append(QJsonObject{
            {QStringLiteral("objectName"), w->objectName()},
            {QStringLiteral("class"), QString::fromLatin1(w->metaObject()->className())},
            {QStringLiteral("toolTip"), w->toolTip()},
            {QStringLiteral("accessibleName"),
             accessible != nullptr ? accessible->text(QAccessible::Name) : w->accessibleName()},
            {QStringLiteral("role"), accessible != nullptr ? static_cast<int>(accessible->role()) : -1},
            {QStringLiteral("geometry"), QJsonArray{at.x(), at.y(), at.width(), at.height()}},
        });
    }
    return controls;
}

bool ControlReport::Write(const QWidget& window, const QString& file) {
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    const QByteArray json = QJsonDocument(Describe(window)).toJson();
    // True only when every byte was written and the flush succeeded; a short write gives false.
    return out.write(json) == json.size() && out.flush();
}
