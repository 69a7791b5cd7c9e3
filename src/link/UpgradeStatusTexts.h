#pragma once

#include <array>
#include <cstddef>

#include "model/DataDefine.h"
#include "model/PostedEvents.h"

// The firmware update dialog's status lines in both languages, by UpgradeStatus.
inline constexpr std::array<BiText, 6> kUpgradeStatusTexts = {{
    {"Equipment upgrade ready", "设备升级准备就绪"},
    {"Programming......", "数据传输"},
    {"Update successfully!", "更新完成!"},
    {"", "数据传输"},
    {"Programming......", "DSP更新开始"},
    {"DSP end of the update!", "DSP更新完成!"},
}};

// The text of a status; an unknown value gives an empty text.
inline BiText UpgradeStatusText(UpgradeStatus status) {
    const auto index = static_cast<std::size_t>(status);
    return index < kUpgradeStatusTexts.size() ? kUpgradeStatusTexts[index] : BiText{};
}
