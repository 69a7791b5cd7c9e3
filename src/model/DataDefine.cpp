/*
 * Shared model helpers: speaker types read and written in the device image's system area, a reset
 * of the model globals and link groups, notices passed to a registered handler, and conversions
 * between display values and the unit's codes. The text helpers move names between fixed byte
 * fields and strings, stopping at the first zero byte. Functions touching shared state take the
 * model lock, some while already holding it.
 */
#include "model/DataDefine.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "dsp/NumberText.h"
#include "model/DeviceImage.h"
#include "model/LinkGroupTable.h"
#include "model/ModelMutex.h"
#include "model/UnitCharset.h"

namespace {

// Set by SetNoticeHandler; while it is empty ShowNotice drops every notice.
NoticeHandler g_Notice;

constexpr std::string_view kBlanks = " \t\r\n";

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

// A text ends at its first 0 byte, as it would in a C string.
std::string_view CString(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

// Reads at most limit bytes, stops at the first zero byte and trims blanks from both ends.
std::string ReadField(std::span<const std::uint8_t> field, std::size_t limit) {
    const auto bytes = field.first(std::min(limit, field.size()));
    const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
    const std::string raw(bytes.begin(), end);
    return std::string(Trim(raw));
}

}  // namespace

// The table lives in the system area of the device image: it is the payload of system item 145
// and travels in the all-presets file, so there is only one copy.
int GetSpeakerType(int channel) {
    ModelLock lock(ModelMutex());
    return channel >= 0 && channel < kOutputChannels
               ? TheDeviceImage().System().speakerTypes[static_cast<std::size_t>(channel)]
               : 0;
}

void SetSpeakerType(int channel, int code) {
    ModelLock lock(ModelMutex());
    if (channel >= 0 && channel < kOutputChannels) {
        TheDeviceImage().System().speakerTypes[static_cast<std::size_t>(channel)] =
            static_cast<std::uint8_t>(code);
    }
}

void ResetModelGlobals() {
    ModelLock lock(ModelMutex());
    g_nOnline = 0;
    g_nLanguage = kLangEnglish;
    for (int ch = 0; ch < kOutputChannels; ++ch) {
        // SetSpeakerType locks the model mutex again inside this lock, so the mutex must allow one
        // thread to lock it twice.
        SetSpeakerType(ch, kDefaultSpeakerTypes[static_cast<std::size_t>(ch)]);
    }
    LinkGroups().ResetGroups();
}

void SetNoticeHandler(NoticeHandler handler) {
    ModelLock lock(ModelMutex());
    g_Notice = std::move(handler);
}

void ShowNotice(const BiText& text) {
    ModelLock lock(ModelMutex());
    // The handler runs while the model lock is held.
    if (g_Notice) {
        g_Notice(std::string(text.Current()));
    }
}

std::string_view KindName(int kind, bool graphic) {
    // A peaking band in graphic mode shows the graphic name; other kinds index the name table, and
    // an unknown kind gives an empty name.
    if (kind == kKindPeaking && graphic) {
        return kGraphicKindName;
    }
    if (kind >= 0 && kind < static_cast<int>(kKindNames.size())) {
        return kKindNames[kind];
    }
    return {};
}

std::string_view SlopeName(int kind, int slope, bool altSlopeList) {
    const auto pick = [slope](const auto& names) -> std::string_view {
        return slope >= 0 && slope < static_cast<int>(names.size()) ? names[slope] : std::string_view{};
    };
    // Shelves and crossovers have their own slope lists; other kinds, or a slope past the list,
    // have no slope name.
    if (kind == kKindLowShelf || kind == kKindHighShelf) {
        return pick(kShelfSlopeNames);
    }
    if (kind == kKindHighPass || kind == kKindLowPass) {
        return altSlopeList ? pick(kAltCrossoverSlopeNames) : pick(kCrossoverSlopeNames);
    }
    return {};
}

int GainCodeFromDb(double db) {
    // Codes count 0.1 dB steps from -20 dB, rounded half up: 0 dB gives 200 and -3.5 dB gives 165.
    return static_cast<int>((db + 20.0) * 10.0 + 0.5);
}

int BandwidthCodeFromOctaves(double octaves) {
    // Code c stands for 0.05 + 0.01c octaves, so 1 octave gives 95; the added 0.05 of a step lifts
    // a quotient like 94.9999 to 95 before truncation.
    return static_cast<int>((octaves - 0.05) / 0.01 + 0.05);
}

const std::array<double, kBandwidthCodeCount>& QTable() {
    static const auto table = [] {
        std::array<double, kBandwidthCodeCount> q{};
        for (int i = 0; i < kBandwidthCodeCount; ++i) {
            const double n = 0.05 + 0.01 * i;
            // Bandwidth N octaves to Q = 2^(N/2) / (2^N - 1): code 95 (1 octave) gives about
            // 1.414, code 0 (0.05 octave) about 28.9.
            q[i] = std::pow(2.0, n / 2.0) / (std::pow(2.0, n) - 1.0);
        }
        return q;
    }();
    return table;
}

double QFromBandwidthCode(int code) {
    // Codes outside the table take its first or last entry.
    return QTable()[std::clamp(code, 0, kBandwidthCodeCount - 1)];
}

std::string FormatQ(double q) {
    return NumberText::Fixed(q, q > 10.0 ? 2 : 3);
}

std::string FormatInputGain(int step) {
    return std::to_string(InputGainDb(step)) + "dB";
}

std::string FormatLimitAttack(int step) {
    // Fine steps show fractional milliseconds; each step past them adds one whole millisecond,
    // counting from 1.
    if (step <= kLimitAttackFineSteps) {
        return NumberText::Fixed(LimitAttackMs(step), 1) + "ms";
    }
    return std::to_string(step - kLimitAttackFineSteps) + "ms";
}

std::string FormatGate(int step) {
    if (step == 0) {
        return "OFF";
    }
    return NumberText::Fixed(static_cast<double>(GateDbu(step)), 1) + "dBu";
}

int NearestGridIndex(double hz) {
    for (std::size_t i = 0; i < kFrequencyGrid.size(); ++i) {
        // The grid must rise: the first point at or above hz is weighed against the one below,
        // with ties going up; hz below the grid gives 0, above it the last index.
        if (kFrequencyGrid[i] >= hz) {
            if (i == 0) {
                return 0;
            }
            const bool upper = hz - kFrequencyGrid[i - 1] >= kFrequencyGrid[i] - hz;
            return static_cast<int>(upper ? i : i - 1);
        }
    }
    return static_cast<int>(kFrequencyGrid.size() - 1);
}

bool StrictTextCopy(std::span<std::uint8_t> field, std::string_view text) {
    text = CString(text);
    // A zero byte must fit after the text, so a 16-byte field holds 15 characters; longer text
    // leaves the field unchanged and shows a notice.
    if (text.size() >= field.size()) {
        ShowNotice(kTextCharLenError);
        return false;
    }
    std::fill(field.begin(), field.end(), std::uint8_t{0});
    std::memcpy(field.data(), text.data(), text.size());
    return true;
}

void PaddedTextCopy(std::span<std::uint8_t> field, std::string_view text) {
    if (field.empty()) {
        return;
    }
    text = CString(text);
    auto count = text.size();
    // An 8-byte field keeps at most 7 bytes, or 6 when the seventh byte starts a two-byte
    // character.
    if (count > field.size() - 1) {
        // Whole characters only: a two-byte character that does not fit stays out entirely.
        count = UnitCharset::Decode(text.substr(0, field.size() - 1)).wholeBytes;
    }
    std::fill(field.begin(), field.end(), std::uint8_t{0});
    std::memcpy(field.data(), text.data(), count);
}

std::string TrimmedTextRead(std::span<const std::uint8_t> field) {
    return ReadField(field, field.size());
}

std::string TrimmedTextReadShort(std::span<const std::uint8_t> field) {
    // The field's last byte is never read.
    return ReadField(field, field.empty() ? 0 : field.size() - 1);
}

bool IsBlankText(std::string_view text) {
    return Trim(text).empty();
}

bool IsSlotNameUsed(std::size_t ownIndex, std::span<const std::uint8_t> name,
                    std::span<const std::span<const std::uint8_t>> fields) {
    ModelLock lock(ModelMutex());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // A field holds the name when it starts with all of the name's bytes; the caller's own
        // field and fields shorter than the name are skipped.
        if (i == ownIndex || fields[i].size() < name.size()) {
            continue;
        }
        if (std::equal(name.begin(), name.end(), fields[i].begin())) {
            return true;
        }
    }
    return false;
}
