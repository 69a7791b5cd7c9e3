#pragma once

#include <QLoggingCategory>

// The logging categories of the window's layers, one per layer. Like the core layers' (model/Log.h)
// they are silent until QT_LOGGING_RULES or dsptune --verbose switches them on, e.g.
// QT_LOGGING_RULES="dsp.view.debug=true;dsp.link=true".
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
Q_DECLARE_LOGGING_CATEGORY(lcSkin)
Q_DECLARE_LOGGING_CATEGORY(lcControls)
Q_DECLARE_LOGGING_CATEGORY(lcGraph)
Q_DECLARE_LOGGING_CATEGORY(lcView)
Q_DECLARE_LOGGING_CATEGORY(lcShell)
