#pragma once

#include <QString>

// How a numeric field is set up: value type, raw range, linear scale and the air temperature of
// the distance types (degrees Celsius + 50).
struct NumFieldSetup {
    int type = 0;
    int minimum = 0;
    int maximum = 0;
    double scale = 0.0;
    double offset = 0.0;
    int temperature = 75;
};

// The conversions between a field's raw value and its text, per value type: the display format,
// the commit rule (leaving a typed-in field) and the read rule (reading a typed-in field).
class NumFormat {
public:
    struct Commit {
        bool act;  // false: nothing happens, no redisplay and no report
        int raw;   // the value to store (the current one when the rule leaves it)
    };

    static QString Display(const NumFieldSetup& setup, int raw);
    static Commit CommitText(const NumFieldSetup& setup, const QString& text, int current);
    // The current value when the rule leaves it.
    static int ReadText(const NumFieldSetup& setup, const QString& text, int current);

    // Leading number of the text, trailing text ignored, 0 when there is none (and never
    // infinite or NaN). Read without the locale; a decimal comma counts as a decimal point.
    static double ParseReal(const QString& text);
    static int ParseInteger(const QString& text);
};
