#pragma once

#include <QValidator>

// Keeps a name entry within a field of the unit: typing or pasting stops where the name would no
// longer fit in `room` bytes of the unit's character set (a Chinese character takes two, a Latin
// letter one). A character the unit cannot show is let through as unfinished input, so that the
// dialog can say what is wrong instead of swallowing the key.
class UnitNameValidator : public QValidator {
    Q_OBJECT

public:
    UnitNameValidator(int room, QObject* parent);

    State validate(QString& input, int& pos) const override;

private:
    int room_;
};
