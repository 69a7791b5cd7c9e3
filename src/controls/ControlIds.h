#pragma once

// Message numbers the controls send or post to their owners, and the ids and timers they own.
// Every control reports through its Message(message, wParam, lParam) signal.

// A numeric field or its spin reports a change (sent at once): wParam = the reporting control's id.
inline constexpr unsigned kMsgCommand = 0x0111;
// Right button pressed on a sound-effect slot button (posted): wParam = slot 1..6.
inline constexpr unsigned kMsgSlotMenu = 1180;
// Gives a fader the keyboard focus together with its focus mark.
inline constexpr unsigned kMsgFaderFocus = 1225;
// A selector item was chosen (posted): wParam = the selector's notification id, lParam = item index.
inline constexpr unsigned kMsgSelectorChosen = 1826;
// Fader positions (posted): wParam = fader id, lParam = position.
inline constexpr unsigned kMsgFaderMoving = 10449;
inline constexpr unsigned kMsgFaderSettled = 10450;

// The selector's own drop-down list.
inline constexpr int kSelectorListId = 1825;

// The hidden message window of the main view.
inline constexpr int kMsgBoxId = 1000;
inline constexpr const char* kMsgBoxWindowText = "{62BAB41D-B6BB-402C-89EF-5B86830DF68C}";

// Timers: id and period in milliseconds.
inline constexpr int kFaderTimerId = 5;
inline constexpr int kFaderTimerMs = 50;
inline constexpr int kSpinTimerId = 550;
inline constexpr int kSpinReportMs = 400;
inline constexpr int kMsgBoxTimerId = 100;
inline constexpr int kMsgBoxTimerMs = 1000;

// Sound-effect slot buttons: six in the save dialog, six in the load dialog, slots 1..6 in order.
inline constexpr int kSaveSlotButtonFirst = 2401;
inline constexpr int kLoadSlotButtonFirst = 2419;
inline constexpr int kSlotButtonCount = 6;

// Value types of the numeric fields: how a raw value is shown, committed and read back.
enum NumValueType : int {
    kTypeDelayMs = 0,
    kTypeDelayCm = 1,
    kTypeDelayInch = 2,
    kTypeFrequency = 4,
    kTypeAttack = 5,
    kTypeCrossoverHz = 8,
    kTypeGridFrequency = 9,  // snaps like 4 and 8; shown like 4
    kTypeScaled = 10,
    kTypeQ = 11,
    kTypeLevel = 13,
    kTypeThresholdDbu = 24,
    kTypeGainDb = 25,
    kTypeInteger = 32,
    kTypeIntegerOffset = 33,
    kTypeNoText = 34,
};

// Colours of the numeric field with its focus look.
inline constexpr int kFocusBackgroundRgb[3] = {137, 172, 209};
