/*
 * Converts control ids to and from objectNames of the form "ctl_<id>".
 */
#include "controls/ControlId.h"

#include <QObject>

namespace {
constexpr const char* kPrefix = "ctl_";
}

QString ControlId::Name(int id) {
    return kPrefix + QString::number(id);
}

void ControlId::Assign(QObject* control, int id) {
    control->setObjectName(Name(id));
}

int ControlId::Of(const QObject* control) {
    const QString name = control ? control->objectName() : QString();
    if (!name.startsWith(kPrefix)) {
        return -1;
    }
    bool ok = false;
    // mid(4) skips the four-character prefix, so "ctl_8650" gives 8650 and "ctl_x" gives -1.
    const int id = name.mid(4).toInt(&ok);
    return ok ? id : -1;
}
