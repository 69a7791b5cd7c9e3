#pragma once

// Control ids (object names "ctl_<id>") and menu commands of undo, redo, A/B and recent files.
inline constexpr int kIdEditBar = 9100;
inline constexpr int kIdSwitchA = 9101;
inline constexpr int kIdSwitchB = 9102;
inline constexpr int kIdEditNotice = 9103;
inline constexpr int kIdUndoButton = 9104;
inline constexpr int kIdRedoButton = 9105;

inline constexpr int kCmdUndo = 33001;
inline constexpr int kCmdRedo = 33002;
inline constexpr int kCmdSwitchAB = 33003;
inline constexpr int kCmdCopyAToB = 33004;
inline constexpr int kCmdCopyBToA = 33005;
inline constexpr int kCmdRecentFirst = 33010;  // + index 0..7
