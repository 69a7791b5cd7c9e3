#pragma once

#include <QJsonArray>
#include <QString>

class QWidget;

// The visible controls of a window as JSON, for automation and for the tests that check every
// control carries a tooltip and an accessible name: one object per control with "objectName",
// "class", "toolTip", "accessibleName", "role" and its "geometry" in window coordinates.
// A control is a widget the user acts on: buttons, entries, faders, selectors and the graph.
class ControlReport {
public:
    static bool IsControl(const QWidget& widget);
    static QJsonArray Describe(const QWidget& window);
    // False when the file cannot be written.
    static bool Write(const QWidget& window, const QString& file);
};
