#pragma once

#include <array>
#include <string>

#include "model/DataDefine.h"

// Every text the connection session, the slot and file transfers and the firmware update show,
// in both interface languages. The front end receives a SessionText and shows
// SessionTextOf(id).Current() at the moment it shows it; an empty text is not shown at all.
enum class SessionText : int {
    kUnableToConnect,  // English interface only
    kFirmwareOld,
    kNameAllSpaces,
    kDeleteSlotQuestion,
    kFileError,
    kReadAllFileError,
    kSaveProgramFileError,
    kSaveAllFileError,
    kHexFileError,
    kControllerWarning,
    kUpgradeFileType,
    kDontCloseUpdate,
    kUpdateDone,
    kFactoryResetQuestion,
    kDeviceNotConnected,
    kSearchingDevice,  // status line of the update dialog
    kUpdateFailed,     // the unit refused a step of the update
    kFirmwareNotAFile,
    kFirmwareTooLarge,
    kOutOfRangeHeading,  // followed by the fields, then kOutOfRangeQuestion
    kOutOfRangeQuestion,
    kClaimNotRecorded,  // followed by the reason
    kCount
};

inline constexpr std::array<BiText, static_cast<std::size_t>(SessionText::kCount)> kSessionTexts = {{
    {"unable to connect", ""},
    {"Please Update the Firmware!", "数据回传错误!"},
    {"The name can not be all spaces!", "组名不能全为空格!"},
    {"Are you delete this Source Data?", "是否删除本组音效数据?"},
    {"error for file!", "文件错误!"},
    {"Read all MusicFile Error", "读所有音乐文件错误!"},
    {"Save MusicFile Error!", "保存音乐文件错误!"},
    {"save File Error!", "保存文件错误!"},
    {"Hex File error!", "固件文件错误!"},
    {"          手控器升级之前请断开蓝牙、退出U盘，\n    并且升级过程中请勿触碰任何设备防止断电！！！",
     "          手控器升级之前请断开蓝牙、退出U盘，\n    并且升级过程中请勿触碰任何设备防止断电！！！"},
    {"升级文件类型错误！", "升级文件类型错误！"},
    {"Don't close up the update!", "更新中 请勿关闭!"},
    {"Update successfully!", "固件更新完成!"},
    {"After restoring the factory settings, all your data will be lost. This process is not "
     "recoverable!  Choose 'YES' to clear the data, and choose 'NO' to do nothing.",
     "恢复出厂设置后，您的数据会全部丢失，这个过程是不可恢复的！ 选择'是'则清除数据，选择'否'则不进行操作"},
    {"The device is not connected", "设备未连接"},
    {"Search for upgraded devices", "搜索待升级设备"},
    {"Update failed! The device refused the update.", "固件更新失败! 设备拒绝了更新。"},
    {"This is not a file: choose a firmware file (.mva or .contr).",
     "这不是文件：请选择固件文件（.mva 或 .contr）。"},
    {"The file is too large for firmware (more than 16 MiB).", "文件过大，不是固件（超过 16 MiB）。"},
    {"These values of the file are outside what the unit holds:", "文件中的以下数值超出设备的范围："},
    {"Send the file to the unit anyway?", "仍要把文件发送到设备吗？"},
    {"The claim on the unit cannot be recorded, so other copies of the program are not kept off it:",
     "无法记录对设备的占用，其他程序副本可能同时访问该设备："},
}};

inline BiText SessionTextOf(SessionText id) {
    const auto index = static_cast<std::size_t>(id);
    return index < kSessionTexts.size() ? kSessionTexts[index] : BiText{};
}

// Notices about the state of the connection: the newest replaces any still shown, so a unit that
// comes and goes leaves one notice, not a stack of them.
inline constexpr bool IsConnectionNotice(SessionText id) {
    return id == SessionText::kUnableToConnect || id == SessionText::kFirmwareOld;
}

// The label of a sound-effect slot (1..6) whose stored name is blank.
inline std::string DefaultSlotLabel(int slot, int language) {
    return (language == kLangChinese ? std::string("音效") : std::string("Source")) + std::to_string(slot);
}
