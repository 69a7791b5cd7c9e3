#pragma once

// Names of the stored settings. Each group stands where a key under the user's registry hive stood
// on the system this program replaces, so that the stored values keep their historic names.

// Last firmware file: values "Name" (the file) and "Path" (the folder pattern).
inline constexpr const char* kFirmwareSettingsGroup = "DSP-712-EVO.exe/USB";
inline constexpr const char* kFirmwareNameValue = "Name";
inline constexpr const char* kFirmwarePathValue = "Path";

// Units claimed by running copies of the program: one value per claimed interface path.
inline constexpr const char* kClaimSettingsGroup = "KLT316.exe/USB";
inline constexpr const char* kClaimValue = "0";

// The window: its scale in percent, its position ("x,y") and the file dialogs' last folder.
inline constexpr const char* kWindowSettingsGroup = "Window";
inline constexpr const char* kScaleValue = "Scale";
inline constexpr const char* kPositionValue = "Position";
inline constexpr const char* kLastFolderValue = "LastFolder";

// Folder and file of the settings below the user's configuration folder.
inline constexpr const char* kSettingsFolder = "dsptune";
inline constexpr const char* kSettingsFile = "dsptune.conf";

// Colour of dialog backgrounds shared by the main view, the firmware dialog and the link labels.
inline constexpr int kBackgroundRgb[3] = {227, 228, 238};

// Fonts shared by the panels: cell heights in pixels.
inline constexpr int kPanelFontPixels = 14;
inline constexpr int kDialogFontPixels = 16;
