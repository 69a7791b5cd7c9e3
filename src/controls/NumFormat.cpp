/*
 * Converts between a numeric field's raw integer and its text for each value type. Display formats
 * a raw value. CommitText is the rule for leaving a typed field: it pulls out-of-range entries to
 * the nearest end, or declines to act. ReadText is stricter and returns the current value for
 * out-of-range text. Delay types count 48 samples per millisecond up to 20 ms, and the distance
 * types convert through a speed of sound taken from the setup's temperature.
 */
#include "controls/NumFormat.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "controls/ControlIds.h"
#include "dsp/NumberText.h"
#include "model/DataDefine.h"

namespace {

constexpr double kSamplesPerMs = 48.0;
constexpr double kMaxDelayMs = 20.0;
constexpr double kInchesPerMetre = 39.3696;
constexpr double kFeetPerMetre = 3.2808;
// Commit and show use different speeds, so a committed distance can be shown slightly differently:
// at temperature 75 (25 degrees) the commit speed is 331.4 + 0.6 * 25 = 346.4 m/s and the show
// speed 346.0 m/s.
constexpr double kSoundCommit = 331.4;  // m/s at 0 degrees, used when a distance is committed
constexpr double kSoundShow = 331.0;    // m/s at 0 degrees, used to show and read a distance
constexpr double kSoundPerDegree = 0.6;
// Raw 0..6 are the tenth steps 0.3..0.9 ms; raw 7 is 1 ms, raw 8 is 2 ms, and so on.
constexpr int kAttackFineSteps = 6;
constexpr double kQTextResolution = 0.001;

// The trimmed text must match one of the two words exactly, so a lower-case "off" is read as a
// number instead.
bool IsOffText(const QString& text) {
    const QString t = text.trimmed();
    return t == QLatin1String("OFF") || t == QString::fromUtf8("关闭");
}

// The stored temperature is offset by 50, so the default 75 gives 25 degrees.
double Celsius(const NumFieldSetup& s) {
    return s.temperature - 50;
}

double SpeedOfSound(const NumFieldSetup& s, double atZero) {
    return atZero + kSoundPerDegree * Celsius(s);
}

// Saturates at the int limits and otherwise truncates toward zero (-2.7 gives -2); NaN fails the
// first comparison and gives the minimum, +infinity gives the maximum.
int Trunc(double v) {
    if (!(v > std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    if (!(v < std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(v);
}

// Truncation of a value computed from typed decimals: 0.6 ms or -19.8 dB land a hair below the
// whole step in binary arithmetic, and a plain truncation would store the step below the text.
int TruncTyped(double v) {
    // The nudge is away from zero, so truncation toward zero still reaches the step: -197.9999999
    // becomes -198.000001 and truncates to -198.
    constexpr double kTolerance = 1e-6;
    return Trunc(v < 0 ? v - kTolerance : v + kTolerance);
}

int Limit(const NumFieldSetup& s, int raw) {
    // std::clamp needs low <= high, so an inverted range (minimum 10, maximum 5) maps every value
    // to the minimum.
    return std::clamp(raw, s.minimum, std::max(s.minimum, s.maximum));
}

// Delay in milliseconds to raw samples, rounded; 20 ms and beyond give the maximum.
int RawForMs(const NumFieldSetup& s, double ms) {
    if (ms >= kMaxDelayMs) {
        return s.maximum;
    }
    // Rounds half up, which callers keep valid by passing only non-negative times: 0.52 ms is
    // 24.96 samples, giving 25.
    return Trunc(ms / (1.0 / kSamplesPerMs) + 0.5);
}

// Read rule of the centimetre type, on a distance already in metres.
int ReadMetres(const NumFieldSetup& s, double m, int current) {
    const double speed = SpeedOfSound(s, kSoundShow);
    // Distances beyond 20 ms of travel are rejected, e.g. about 6.92 m at 346 m/s.
    if (m < 0 || m > speed / 1000.0 * kMaxDelayMs) {
        return current;
    }
    return RawForMs(s, m * 1000.0 / speed);
}

double ScaledLow(const NumFieldSetup& s) {
    return s.minimum * s.scale - s.offset;
}
double ScaledHigh(const NumFieldSetup& s) {
    return s.maximum * s.scale - s.offset;
}
int RawForScaled(const NumFieldSetup& s, double v) {
    // Inverse of raw * scale - offset: with scale 0.1 and offset 60, text -19.8 gives 40.2 * 10 /
    // 1 = 402, which shows again as -19.8.
    return TruncTyped((v + s.offset) * 10.0 / (s.scale * 10.0));
}

// Returns the first index, counting up from 0, whose table entry is at or below q; if none is, the
// largest code.
int QIndexAtOrBelow(double q) {
    const auto& table = QTable();
    for (int i = 0; i < kBandwidthCodeCount; ++i) {
        if (table[static_cast<std::size_t>(i)] <= q) {
            return i;
        }
    }
    return kBandwidthCodeMax;
}

// Attack in milliseconds to raw: 0.3..0.9 ms in tenths, 1..106 ms in whole milliseconds.
int AttackRaw(const NumFieldSetup& s, double v, int current) {
    // Example: 0.55 gives trunc(2.5) = 2, shown as 0.5ms; 1.9 gives 1 + 6 = 7, shown as 1ms.
    // Values between 0.9 and 1, such as 0.95, match neither band and keep the current value.
    if (v >= 0.3 && v <= 0.9) {
        return Limit(s, TruncTyped((v - 0.3) / 0.1));
    }
    if (v >= 1 && v <= 106) {
        return Limit(s, Trunc(v) + kAttackFineSteps);
    }
    return current;
}

double QLow() {
    return QTable()[kBandwidthCodeMax];
}
double QHigh() {
    return QTable()[kBandwidthCodeMin];
}

// "%.Nf" followed by a unit, without the locale.
QString Fixed(double value, int decimals, const char* unit = "") {
    return QString::fromStdString(NumberText::Fixed(value, decimals)) + QLatin1String(unit);
}

}  // namespace

double NumFormat::ParseReal(const QString& text) {
    return NumberText::LeadingReal(text.toStdString());
}

int NumFormat::ParseInteger(const QString& text) {
    return NumberText::LeadingInteger(text.toStdString());
}

QString NumFormat::Display(const NumFieldSetup& s, int raw) {
    switch (s.type) {
        case kTypeDelayMs:
            // Example: raw 96 samples shows as 2.000.
            return Fixed(raw / kSamplesPerMs, 3);
        case kTypeDelayCm:
            // Samples to metres at the show speed, then centimetres: raw 48 is 1 ms, 0.346 m at
            // 346 m/s, so 34.6 with no decimals.
            return Fixed(raw / kSamplesPerMs / 1000.0 * SpeedOfSound(s, kSoundShow) * 100.0, 0);
        case kTypeDelayInch:
            return Fixed(raw / kSamplesPerMs / 1000.0 * SpeedOfSound(s, kSoundShow) * kFeetPerMetre * 12.0,
                         0);
        case kTypeAttack:
            if (raw <= kAttackFineSteps) {
                return Fixed((raw + 3) * 0.1, 1, "ms");
            }
            return QString::number(raw - kAttackFineSteps) + QLatin1String("ms");
        case kTypeCrossoverHz:
            return QString::number(raw) + QLatin1String("Hz");
        case kTypeScaled:
            return Fixed(raw * s.scale - s.offset, 1);
        case kTypeQ:
            // The 0.025 added here is taken off again by the read rule.
            return Fixed(QFromBandwidthCode(raw) + 0.025, 3);
        case kTypeLevel:
            // Truncated toward zero, not rounded.
            return QString::number(Trunc(raw * s.scale));
        case kTypeThresholdDbu:
            return Fixed(raw * s.scale - s.offset, 1, "dBu");
        case kTypeGainDb:
            return Fixed(raw * s.scale - s.offset, 0, "dB");
        case kTypeIntegerOffset:
            return QString::number(Trunc(raw + s.offset));
        case kTypeNoText:
            return {};
        default:  // 4, 9, 32
            return QString::number(raw);
    }
}

// Example for milliseconds: 25 gives the maximum, -1 the minimum, and 0.52 is 24.96 samples,
// truncated to 24, where ReadText rounds the same entry to 25.
NumFormat::Commit NumFormat::CommitText(const NumFieldSetup& s, const QString& text, int current) {
    switch (s.type) {
        case kTypeDelayMs: {
            const double v = ParseReal(text);
            if (v < 0) {
                return {true, s.minimum};
            }
            if (v >= kMaxDelayMs) {
                return {true, s.maximum};
            }
            return {true, Limit(s, Trunc(v / (1.0 / kSamplesPerMs)))};
        }
        case kTypeDelayCm:
        case kTypeDelayInch: {
            const double speed = SpeedOfSound(s, kSoundCommit);
            double m = 0;
            if (s.type == kTypeDelayCm) {
                // Centimetres to metres, clamped to 0..20 ms of travel at the commit speed.
                m = std::clamp(ParseReal(text) / 100.0, 0.0, speed / 1000.0 * kMaxDelayMs);
            } else {
                const double limit = speed / 1000.0 * kMaxDelayMs * kFeetPerMetre * 12.0;
                // The limit is clamped in inches (3.2808 * 12 equals the 39.3696 inches per
                // metre), then converted to metres.
                m = std::clamp(ParseReal(text), 0.0, limit) / kInchesPerMetre;
            }
            return {true, Limit(s, RawForMs(s, m * 1000.0 / speed))};
        }
        case kTypeFrequency:
        case kTypeCrossoverHz:
            // An OFF entry in a frequency field does nothing: no store, no redisplay, no report.
            if (IsOffText(text)) {
                return {false, current};
            }
            return {true, Limit(s, ParseInteger(text))};
        case kTypeAttack: {
            // The text is clamped to 0.3..maximum-6 ms first, but 0.9..1 ms still falls between
            // AttackRaw's bands and keeps the current value.
            double v = std::max(ParseReal(text), 0.3);
            v = std::min(v, static_cast<double>(s.maximum - kAttackFineSteps));
            return {true, AttackRaw(s, v, current)};
        }
        case kTypeScaled:
        case kTypeThresholdDbu:
        case kTypeGainDb: {
            double v = ParseReal(text);
            // Non-numeric text parses as 0, so OFF is mapped explicitly: a threshold to 20 dBu and
            // a gain to -60 dB, then clamped like any entry.
            if (IsOffText(text) && s.type == kTypeThresholdDbu) {
                v = 20.0;
            } else if (IsOffText(text) && s.type == kTypeGainDb) {
                v = -60.0;
            }
            v = std::clamp(v, ScaledLow(s), std::max(ScaledLow(s), ScaledHigh(s)));
            return {true, Limit(s, RawForScaled(s, v))};
        }
        case kTypeQ: {
            const double v = std::clamp(ParseReal(text), QLow(), QHigh());
            return {true, Limit(s, QIndexAtOrBelow(v))};
        }
        case kTypeLevel: {
            const double v = std::clamp(ParseReal(text), s.minimum * s.scale, s.maximum * s.scale);
            return {true, Limit(s, TruncTyped(v * s.scale))};
        }
        case kTypeInteger:
            return {true, Limit(s, ParseInteger(text))};
        case kTypeIntegerOffset: {
            // The shown number is raw + offset: with offset 1 and range 0..15, an entry of 16 is
            // clamped to 16 and stored as 15.
            const double n = std::clamp(static_cast<double>(ParseInteger(text)), s.minimum + s.offset,
                                        s.maximum + s.offset);
            return {true, Limit(s, Trunc(n - s.offset))};
        }
        default:  // 34: a field without text keeps its value
            return {true, current};
    }
}

// Unlike CommitText, an entry outside the range keeps the current value instead of being pulled to
// an end; exactly 20 ms gives the maximum, 20.1 ms keeps the current value.
int NumFormat::ReadText(const NumFieldSetup& s, const QString& text, int current) {
    switch (s.type) {
        case kTypeDelayMs: {
            const double v = ParseReal(text);
            if (v < 0 || v > kMaxDelayMs) {
                return current;
            }
            if (v == kMaxDelayMs) {
                return s.maximum;
            }
            return Limit(s, Trunc(v / (1.0 / kSamplesPerMs) + 0.5));
        }
        case kTypeDelayCm:
            return Limit(s, ReadMetres(s, ParseReal(text) / 100.0, current));
        case kTypeDelayInch: {
            const double v = ParseReal(text);
            const double limit = SpeedOfSound(s, kSoundShow) / 1000.0 * kMaxDelayMs * kFeetPerMetre * 12.0;
            if (v < 0 || v > limit) {
                return current;
            }
            return Limit(s, ReadMetres(s, v / kInchesPerMetre, current));
        }
        case kTypeFrequency:
        case kTypeInteger: {
            const int v = ParseInteger(text);
            // An integer entry is clamped, while a frequency outside the range keeps the current
            // value.
            if (s.type == kTypeInteger) {
                return Limit(s, v);
            }
            return v >= s.minimum && v <= s.maximum ? v : current;
        }
        case kTypeAttack:
            return AttackRaw(s, ParseReal(text), current);
        case kTypeScaled:
        case kTypeThresholdDbu:
        case kTypeGainDb: {
            const double v = ParseReal(text);
            if (v < ScaledLow(s) || v > ScaledHigh(s)) {
                return current;
            }
            return Limit(s, RawForScaled(s, v));
        }
        case kTypeQ: {
            // The text carries three decimals: an entry within half of the last one is the one shown.
            const double q = ParseReal(text) - 0.025 + kQTextResolution / 2;
            // The upper test also allows the half-resolution tolerance, so text up to one
            // resolution step above QHigh still passes.
            if (q < QLow() || q - kQTextResolution > QHigh()) {
                return current;
            }
            return Limit(s, QIndexAtOrBelow(q));
        }
        case kTypeLevel: {
            const double v = ParseReal(text);
            if (v < s.minimum * s.scale || v > s.maximum * s.scale) {
                return current;
            }
            return Limit(s, TruncTyped(v * s.scale));
        }
        default:  // 8, 33, 34: the value stays
            return current;
    }
}
