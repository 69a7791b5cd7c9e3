#pragma once

#include <string_view>

#include "model/DataDefine.h"

// Named numbers of the connection session's side of the view.

// A unit arrived or left; the session has queued the notice (Post carries no text) and takes it
// from its queue when this message is delivered.
inline constexpr unsigned WM_DEVICE_NOTICE = 1195;  // 0x4AB

// Device-change events, with the numbers the system gives them.
inline constexpr int kDeviceArrival = 0x8000;
inline constexpr int kDeviceRemoveComplete = 0x8004;

// The Connect button (command 1413) shows the bitmap pair (a + 1, a).
inline constexpr int kConnectButtonId = 1413;
inline constexpr int kBmpConnectedZh = 8740;
inline constexpr int kBmpDisconnectedZh = 8750;
inline constexpr int kBmpConnectedEn = 8742;
inline constexpr int kBmpDisconnectedEn = 8752;

constexpr int ConnectButtonBitmap(bool connected, int language) {
    if (language == kLangChinese) {
        return connected ? kBmpConnectedZh : kBmpDisconnectedZh;
    }
    return connected ? kBmpConnectedEn : kBmpDisconnectedEn;
}

// How the transfer window is shown: mode 0 disables the view, mode 1 the whole main frame.
inline constexpr int kBusyView = 0;
inline constexpr int kBusyMainFrame = 1;

// The file dialogs the session asks for, with their filters.
enum class FileDialog {
    kOpenTuning,    // open a program or all-slots file
    kSaveProgram,   // save a program file
    kSaveAllSlots,  // save an all-slots file
    kOpenUpdate,    // choose a firmware file
};

constexpr std::string_view FileDialogFilter(FileDialog dialog) {
    switch (dialog) {
        case FileDialog::kOpenTuning:
            return "*.dsps;*.dspa|*.dsps;*.dspa||";
        case FileDialog::kSaveProgram:
            return "*.dsps|*.dsps||";
        case FileDialog::kSaveAllSlots:
            return "*.dspa|*.dspa||";
        case FileDialog::kOpenUpdate:
            return "*.contr;*.mva|*.contr;*.mva||";
    }
    return {};
}

constexpr bool IsSaveDialog(FileDialog dialog) {
    return dialog == FileDialog::kSaveProgram || dialog == FileDialog::kSaveAllSlots;
}
