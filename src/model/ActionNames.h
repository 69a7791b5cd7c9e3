#pragma once

#include "model/EditHistory.h"
#include "model/ProgramState.h"

// The names of the user's actions as the undo and redo entries show them, in both languages.
// Commands that are one action whatever they touch carry their own name; any other action is named
// after what it changed.
namespace action_names {

inline const ActionName kEqReset{"EQ reset", "EQ复位"};
inline const ActionName kEqMode{"PEQ/GEQ conversion", "PEQ/GEQ转换"};
inline const ActionName kLayoutPreset{"speaker layout", "扬声器布局"};
inline const ActionName kSpeakerType{"speaker type", "扬声器类型"};
inline const ActionName kLinkCopy{"link copy", "联调复制"};
inline const ActionName kFileLoad{"file load", "载入文件"};
inline const ActionName kCopyAToB{"copy A to B", "复制A到B"};
inline const ActionName kCopyBToA{"copy B to A", "复制B到A"};
inline const ActionName kFilterImport{"filter import", "导入滤波器"};
inline const ActionName kAutoEq{"auto-EQ", "自动均衡"};

// "band 7 gain", "delay", "low-pass", "mixer", ... for the one thing that changed (on every
// channel it changed on, so a linked edit reads as one), else "several changes".
ActionName Of(const ProgramState& before, const ProgramState& after);

}  // namespace action_names
