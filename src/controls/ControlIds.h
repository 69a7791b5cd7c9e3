#pragma once

// The ids and timers the controls own, and the value types of the numeric fields. Controls report
// through typed signals; an id is a control's objectName ("ctl_<id>").

// The selector's own drop-down list.
inline constexpr int kSelectorListId = 1825;

// The hidden message window of the main view.
inline constexpr int kMessageBoxId = 1000;
inline constexpr const char* kMessageBoxWindowText = "{62BAB41D-B6BB-402C-89EF-5B86830DF68C}";

// Timer periods in milliseconds.
inline constexpr int kFaderTimerMs = 50;
inline constexpr int kSpinReportMs = 400;
inline constexpr int kMessageBoxTimerMs = 1000;

// Sound-effect slot buttons: six in the save dialog, six in the load dialog, slots 1..6 in order.
inline constexpr int kSaveSlotButtonFirst = 2401;
inline constexpr int kLoadSlotButtonFirst = 2419;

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
