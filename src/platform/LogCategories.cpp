#include "platform/LogCategories.h"

// Critical is never used: every level below it starts switched off.
Q_LOGGING_CATEGORY(lcPlatform, "dsp.platform", QtCriticalMsg)
Q_LOGGING_CATEGORY(lcSkin, "dsp.skin", QtCriticalMsg)
Q_LOGGING_CATEGORY(lcControls, "dsp.controls", QtCriticalMsg)
Q_LOGGING_CATEGORY(lcGraph, "dsp.graph", QtCriticalMsg)
Q_LOGGING_CATEGORY(lcView, "dsp.view", QtCriticalMsg)
Q_LOGGING_CATEGORY(lcShell, "dsp.shell", QtCriticalMsg)
