#pragma once

#include <QString>

class QObject;

// A control's id travels as its objectName ("ctl_8650"), so owners, tests and automation find it.
class ControlId {
public:
    static QString Name(int id);
    static void Assign(QObject* control, int id);
    // -1 when the object carries no id.
    static int Of(const QObject* control);
};
