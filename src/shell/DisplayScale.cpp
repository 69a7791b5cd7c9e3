/*
 * Turns a --scale value, a QT_SCALE_FACTOR the user set and the stored setting into one percent,
 * and exports that percent as QT_SCALE_FACTOR before the application object exists. ParsePercent
 * and Choose accept a value only when it is listed in kChoices, so a value that is not a choice,
 * from any source, falls through to the next source.
 */
#include "shell/DisplayScale.h"

#include <QByteArray>
#include <QLocale>
#include <algorithm>

#include "platform/WindowSettings.h"

namespace {

bool IsChoice(int percent) {
    return std::find(DisplayScale::kChoices.begin(), DisplayScale::kChoices.end(), percent) !=
           DisplayScale::kChoices.end();
}

}  // namespace

std::optional<int> DisplayScale::ParsePercent(const QString& text) {
    QString digits = text.trimmed();
    if (digits.endsWith(QLatin1Char('%'))) {
        digits.chop(1);
    }
    bool ok = false;
    const int percent = digits.toInt(&ok);
    // "150%" loses its sign and gives 150; "175" parses but is not a choice, and "abc" fails
    // toInt, so both give nothing.
    return ok && IsChoice(percent) ? std::optional<int>(percent) : std::nullopt;
}

int DisplayScale::Choose(int commandLinePercent, bool userSetScaleFactor, std::optional<int> stored) {
    // A command line without --scale passes 0, which is not a choice, so the next source decides.
    if (IsChoice(commandLinePercent)) {
        return commandLinePercent;
    }
    if (userSetScaleFactor) {
        return 0;
    }
    // A stored value that is not a choice is ignored, as if nothing were stored: 100.
    return stored && IsChoice(*stored) ? *stored : 100;
}

QByteArray DisplayScale::FactorText(int percent) {
    // The C locale keeps the decimal point a '.' whatever the user's locale; 'g' drops trailing
    // zeros, so 125 gives "1.25" and 100 gives "1".
    return QLocale::c().toString(percent / 100.0, 'g', 6).toLatin1();
}

int DisplayScale::ApplyBeforeApplication(int commandLinePercent, bool remember) {
    const bool userFactor = qEnvironmentVariableIsSet("QT_SCALE_FACTOR");
    const int percent = Choose(commandLinePercent, userFactor, WindowSettings::ScalePercent());
    // With 0 the user's variable stays untouched. A plain 100 sets nothing. But --scale 100 over a
    // user factor writes "1", so the command line wins.
    if (percent > 0 && (percent != 100 || userFactor)) {
        qputenv("QT_SCALE_FACTOR", FactorText(percent));
    }
    // Only a valid command-line choice is stored; a stored or default percent is never written
    // back.
    if (remember && IsChoice(commandLinePercent)) {
        WindowSettings::SetScalePercent(commandLinePercent);
    }
    return percent;
}
