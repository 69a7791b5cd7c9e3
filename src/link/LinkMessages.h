#pragma once

#include <array>
#include <cstdint>

#include "model/DataDefine.h"
#include "model/Messages.h"

// Messages the link worker posts beside the system's own (model/Messages.h). They replace the
// worker's direct writes to the transfer window and the firmware update dialog: the worker never
// touches a widget, the view applies these on its own thread.

// The transfer window's progress position. wParam the answered packet's progress index.
inline constexpr unsigned WM_TRANSFER_POSITION = 1192;  // 0x4A8
// The update dialog's status line. wParam an UpgradeStatus, lParam the interface language the
// text was chosen for (kLangEnglish or kLangChinese); show UpgradeStatusText(wParam).Get(lParam).
inline constexpr unsigned WM_UPGRADE_STATUS = 1193;  // 0x4A9
// The update dialog's progress bar position. wParam the position.
inline constexpr unsigned WM_UPGRADE_PROGRESS = 1194;  // 0x4AA
// A firmware update failed: the unit answered a step with anything but an acknowledge, or asked
// for it again once too often. wParam the step code, lParam the reply kind of the last answer.
inline constexpr unsigned WM_UPGRADE_FAILED = 1196;  // 0x4AC

// Status lines of a firmware update, as the replies to its steps bring them.
enum class UpgradeStatus : std::uintptr_t {
    kReady,               // reply to 0xB0
    kProgramming,         // first data block of the main unit (0xB2)
    kUpdated,             // reply to 0xB3
    kControllerTransfer,  // reply to 0xE1, Chinese interface only
    kControllerData,      // reply to 0xE2
    kControllerDone,      // reply to 0xE3
};

inline constexpr std::array<BiText, 6> kUpgradeStatusTexts = {{
    {"Equipment upgrade ready", "设备升级准备就绪"},
    {"Programming......", "数据传输"},
    {"Update successfully!", "更新完成!"},
    {"", "数据传输"},
    {"Programming......", "DSP更新开始"},
    {"DSP end of the update!", "DSP更新完成!"},
}};

// The text of a status for a message's wParam; an unknown value gives an empty text.
inline BiText UpgradeStatusText(std::uintptr_t status) {
    return status < kUpgradeStatusTexts.size() ? kUpgradeStatusTexts[status] : BiText{};
}
