#pragma once

#include <string_view>

// Named numbers of the connection session's side of the view.

// Device-change events, with the numbers the system gives them.
inline constexpr int kDeviceArrival = 0x8000;
inline constexpr int kDeviceRemoveComplete = 0x8004;

// How the transfer window is shown: with the view disabled, or the whole main frame.
enum class BusyMode { kView, kMainFrame };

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
