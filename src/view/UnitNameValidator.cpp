/*
 * Lets a name entry accept input only while UnitName::Fit fits it into `room_` bytes.
 */
#include "view/UnitNameValidator.h"

#include "model/UnitName.h"

UnitNameValidator::UnitNameValidator(int room, QObject* parent) : QValidator(parent), room_(room) {}

QValidator::State UnitNameValidator::validate(QString& input, int& /*pos*/) const {
    const UnitName::Fitted fitted = UnitName::Fit(input.toStdString(), static_cast<std::size_t>(room_));
    // Input the unit cannot show stays in the field as Intermediate. A name that fits only when
    // cut is Invalid, which rejects the keystroke or paste. Anything else is Acceptable.
    if (!fitted.Ok()) {
        return Intermediate;
    }
    return fitted.Cut() ? Invalid : Acceptable;
}
