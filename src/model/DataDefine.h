#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "dsp/FilterVocabulary.h"

// Fixed tables and value encodings shared by the records, the command frames and the panels. The
// frequency grid and the filter codes the response layer also reads are in dsp/FilterVocabulary.h.

// EQ centre frequencies the EQ sets are built with.
inline constexpr std::array<int, 31> kOutputBandCentres = {
    20,  25,   32,   40,   50,   63,   80,   100,  125,  160,  200,  250,   315,   400,   500,  630,
    800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};
inline constexpr std::array<int, 9> kInputBandCentres = {40, 80, 160, 317, 632, 1261, 2515, 5018, 10000};
inline constexpr std::array<int, 3> kEffectBandCentres = {100, 1000, 10000};

// ---------------------------------------------------------------------------------------------
// Process-wide state
// ---------------------------------------------------------------------------------------------

// 1 once the unit's parameters have been applied to the records, 0 while disconnected, reading back
// or recalling a slot. Setters store it into the pending flags they raise, so offline edits change
// the records but are never sent.
inline std::atomic<int> g_nOnline{0};

// 1 Chinese, 0 English.
inline std::atomic<int> g_nLanguage{0};

inline constexpr int kLangEnglish = 0;
inline constexpr int kLangChinese = 1;

inline constexpr int kOutputChannels = 8;

// Speaker-type code per output channel (names below), the unit's defaults.
inline constexpr std::array<int, kOutputChannels> kDefaultSpeakerTypes = {1, 7, 5, 11, 15, 18, 24, 0};
int GetSpeakerType(int channel);
void SetSpeakerType(int channel, int code);

// Puts the online flag, the language flag, the link groups and the speaker-type table back to their
// start-up values (tests, and a fresh document).
void ResetModelGlobals();

// User notices raised inside the model (the model shows no UI). The handler may be called on any
// thread while the model lock is held: it must hand the text on, never block. Default: none.
using NoticeHandler = std::function<void(const std::string& text)>;
void SetNoticeHandler(NoticeHandler handler);

// A text in both interface languages (UTF-8).
struct BiText {
    std::string_view en;
    std::string_view zh;
    std::string_view Get(int language) const { return language == kLangChinese ? zh : en; }
    std::string_view Current() const { return Get(g_nLanguage.load()); }
};

// Shows the text of the current language through the notice handler.
void ShowNotice(const BiText& text);

inline constexpr BiText kTextCharLenError{"char Len error!", "字符长度错误!"};

// ---------------------------------------------------------------------------------------------
// Colours
// ---------------------------------------------------------------------------------------------

using ColorRef = std::uint32_t;  // 0x00BBGGRR
using Argb = std::uint32_t;      // 0xAARRGGBB

inline constexpr ColorRef MakeColorRef(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<ColorRef>(r) | (static_cast<ColorRef>(g) << 8) | (static_cast<ColorRef>(b) << 16);
}
inline constexpr Argb MakeArgb(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return (static_cast<Argb>(a) << 24) | (static_cast<Argb>(r) << 16) | (static_cast<Argb>(g) << 8) |
           static_cast<Argb>(b);
}
inline constexpr Argb kOpaqueBlack = MakeArgb(255, 0, 0, 0);

// ---------------------------------------------------------------------------------------------
// Filter vocabulary
// ---------------------------------------------------------------------------------------------

inline constexpr std::array<std::string_view, 3> kKindNames = {"PEQ", "Lo_Shf", "Hi_Shf"};
inline constexpr std::string_view kGraphicKindName = "GEQ";
inline constexpr std::array<BiText, 3> kFamilyNames = {BiText{"Link_Ril", "宁克"}, BiText{"Bessel", "贝塞尔"},
                                                       BiText{"Butter_W", "巴特沃斯"}};
inline constexpr std::array<std::string_view, 8> kCrossoverSlopeNames = {
    "12dB/Oct", "18dB/Oct", "24dB/Oct", "30dB/Oct", "36dB/Oct", "42dB/Oct", "48dB/Oct", "OFF"};
inline constexpr std::array<std::string_view, 2> kAltCrossoverSlopeNames = {"12dB/Oct", "18dB/Oct"};
inline constexpr std::array<std::string_view, 2> kShelfSlopeNames = {"6dB/Oct", "12dB/Oct"};

// English name of a band kind; kind 0 reads "GEQ" in a graphic EQ. Crossover kinds have no name.
std::string_view KindName(int kind, bool graphic);
// Slope text for a filter of the given kind and slope list; empty when out of range.
std::string_view SlopeName(int kind, int slope, bool altSlopeList);

// ---------------------------------------------------------------------------------------------
// Speaker types
// ---------------------------------------------------------------------------------------------

inline constexpr int kSpeakerTypeCount = 25;
inline constexpr std::array<BiText, kSpeakerTypeCount> kSpeakerTypeNames = {{
    {"Empty", "空"},           {"FL-Tweeter", "前左高频"}, {"FL-Midrange", "前左中频"},
    {"FL-Woofer", "前左低频"}, {"FL-M&T", "前左中高频"},   {"FL-M&WF", "前左中低频"},
    {"FL-FB", "前左全频"},     {"FR-Tweeter", "前右高频"}, {"FR-Midrange", "前右中频"},
    {"FR-Woofer", "前右低频"}, {"FR-M&T", "前右中高频"},   {"FR-M&WF", "前右中低频"},
    {"FR-FB", "前右全频"},     {"RL-Tweeter", "后左高频"}, {"RL-Woofer", "后左低频"},
    {"RL-FB", "后左全频"},     {"RR-Tweeter", "后右高频"}, {"RR-Woofer", "后右低频"},
    {"RR-FB", "后右全频"},     {"C-Tweeter", "中置高频"},  {"C-Woofer", "中置低频"},
    {"C-FB", "中置全频"},      {"L-Subwoofer", "左超低"},  {"R-Subwoofer", "右超低"},
    {"Subwoofer", "超低"},
}};

// ---------------------------------------------------------------------------------------------
// Value encodings
// ---------------------------------------------------------------------------------------------

// Band gain: code g = (dB + 20) x 10, 0..400; the wire word is g + 400, 600 meaning 0 dB or "off".
inline constexpr int kGainCodeMax = 400;
inline constexpr int kGainCodeZero = 200;
inline constexpr int kGainWordOffset = 400;
inline constexpr int kGainWordFlat = 600;
inline constexpr double GainDbFromCode(int code) {
    return (code - kGainCodeZero) / 10.0;
}
int GainCodeFromDb(double db);  // trunc((dB + 20) x 10 + 0.5)

// Bandwidth: code c, octaves 0.05 + 0.01 c; codes below 4 give 0.09 octaves.
inline constexpr int kBandwidthCodeMin = 4;
inline constexpr int kBandwidthCodeMax = 295;
inline constexpr int kBandwidthCodeCount = 296;
inline constexpr int kDefaultBandwidthCode = 15;  // 0.2 octaves
inline constexpr double BandwidthFromCode(int code) {
    return code < kBandwidthCodeMin ? 0.09 : 0.05 + 0.01 * code;
}
int BandwidthCodeFromOctaves(double octaves);  // trunc((N - 0.05) / 0.01 + 0.05)

// Q of every bandwidth code: Q = 2^(N/2) / (2^N - 1), N = 0.05 + 0.01 x code.
const std::array<double, kBandwidthCodeCount>& QTable();
double QFromBandwidthCode(int code);  // clamped to the table
std::string FormatQ(double q);        // "%0.2f" above 10, else "%0.3f"

// Output channel gain: step 0..60, dB = step - 60; step 0 means off.
inline constexpr int kOutputGainMax = 60;
inline constexpr int OutputGainDb(int step) {
    return step - kOutputGainMax;
}

// Input gain: dB = step - 80.
inline constexpr int kInputGainOffset = 80;
inline constexpr int InputGainDb(int step) {
    return step - kInputGainOffset;
}
std::string FormatInputGain(int step);  // "%d" then "dB"

// Output delay: samples at 48 kHz, 0..960 (0..20 ms).
inline constexpr int kDelaySamplesPerMs = 48;
inline constexpr int kDelayMax = 960;
inline constexpr double DelayMs(int steps) {
    return static_cast<double>(steps) / kDelaySamplesPerMs;
}

// Limiter threshold: dBu = step / 10 - 30.
inline constexpr int kOutputLimitThresholdDefault = 300;
inline constexpr int kInputLimitThresholdDefault = 500;
inline constexpr double LimitThresholdDbu(int step) {
    return step / 10.0 - 30.0;
}

// Limiter attack: steps 0..6 are (step + 3) x 0.1 ms, above 6 step - 6 ms.
inline constexpr int kLimitAttackDefault = 106;
inline constexpr int kLimitAttackFineSteps = 6;
inline constexpr double LimitAttackMs(int step) {
    return step <= kLimitAttackFineSteps ? (step + 3) * 0.1
                                         : static_cast<double>(step - kLimitAttackFineSteps);
}
std::string FormatLimitAttack(int step);  // "%0.1fms" or "%dms"

// Limiter release: a multiple of the attack.
inline constexpr int kLimitReleaseDefault = 5;
inline constexpr std::array<std::string_view, 6> kLimitReleaseNames = {"Atk * 2", "Atk * 4",  "Atk * 6",
                                                                       "Atk * 8", "Atk * 16", "Atk * 32"};

// Input gate: 0 is off, else dBu = step - 120.
inline constexpr int kGateDefault = 40;
inline constexpr int kGateOffset = 120;
inline constexpr int GateDbu(int step) {
    return step - kGateOffset;
}
std::string FormatGate(int step);  // "OFF" or "%0.1fdBu"

// Mix levels in percent.
inline constexpr int kMixLevelMax = 100;

// ---------------------------------------------------------------------------------------------
// Grid and text routines
// ---------------------------------------------------------------------------------------------

// Index of the grid point nearest to hz; a tie takes the upper point.
int NearestGridIndex(double hz);

// The fields hold text in the unit's character set (GBK: ASCII in one byte, Chinese in two); the
// routines below take and give such bytes. UnitName converts them from and to the program's UTF-8.

// Copies text into the field and zero-fills the rest when it is shorter than the field; otherwise
// shows "char Len error!" and leaves the field as it was. Returns whether it copied.
bool StrictTextCopy(std::span<std::uint8_t> field, std::string_view text);

// Copies at most size - 1 bytes, cut between characters, and zero-fills the rest, the last byte
// always 0. Never refuses.
void PaddedTextCopy(std::span<std::uint8_t> field, std::string_view text);

// The field's bytes up to the first 0 (at most its size) without leading and trailing blanks.
std::string TrimmedTextRead(std::span<const std::uint8_t> field);
// The same, reading at most size - 1 bytes.
std::string TrimmedTextReadShort(std::span<const std::uint8_t> field);

// True when the text is empty after removing leading and trailing blanks.
bool IsBlankText(std::string_view text);

// True when the first name.size() bytes of any name field other than fields[ownIndex] equal name.
// The device image passes the name fields of preset slots 1..6 or of effect presets 21..40.
bool IsSlotNameUsed(std::size_t ownIndex, std::span<const std::uint8_t> name,
                    std::span<const std::span<const std::uint8_t>> fields);
