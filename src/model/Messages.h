#pragma once

// Private message numbers exchanged between the model, the link worker, the controls and the main
// view. The numbers are those of the view's message map; wParam and lParam meanings are noted.

// Response graph: a band or crossover was dragged. wParam filter index (31 high-pass, 32 low-pass,
// else band), lParam selection id.
inline constexpr unsigned WM_GRAPH_CHANGED = 1124;  // 0x464

// Device image: the last output block of a read arrived. wParam slot.
inline constexpr unsigned WM_READBACK_DONE = 1134;  // 0x46E
// Device image: the last output block of the stored-slot read of slot 6 arrived. wParam 6.
inline constexpr unsigned WM_SLOTS_READ_DONE = 1135;  // 0x46F
// Device image: the panel settings (system item 64) arrived.
inline constexpr unsigned WM_PANEL_SETTINGS = 1136;  // 0x470
// Device image: an unmarked effect block of a record number above 20 arrived. wParam record number.
inline constexpr unsigned WM_EFFECT_RECORD = 1143;  // 0x477
// Device image: marked effect record 40 arrived. wParam 40.
inline constexpr unsigned WM_EFFECT_PRESETS_DONE = 1144;  // 0x478

// Link: the last packet of a command sequence was answered. lParam 0 or 1 (which end flag).
inline constexpr unsigned WM_TRANSFER_DONE = 1174;  // 0x496
// Link: a firmware update ended. lParam kUpgradeDoneParam.
inline constexpr unsigned WM_UPGRADE_DONE = 1175;  // 0x497
inline constexpr long kUpgradeDoneParam = 179;
// Link worker: no reply in time, or an upgrade packet written three times.
inline constexpr unsigned WM_LINK_FAILED = 1178;  // 0x49A
// The view to itself at the end of its initial update.
inline constexpr unsigned WM_AUTO_CONNECT = 1180;  // 0x49C
// Reply assembler: a data reply without payload (the unit cannot serve the request).
inline constexpr unsigned WM_FIRMWARE_OLD = 1184;  // 0x4A0
// Device image: the unit's identity (system item 136) arrived.
inline constexpr unsigned WM_DEVICE_IDENTITY = 1185;  // 0x4A1
// Device image: a slot name (system item 134) arrived. Posted, never sent: the worker must not
// wait for the user-interface thread.
inline constexpr unsigned WM_SLOT_NAME = 1187;  // 0x4A3
// Status poll differences. wParam the unit's value.
inline constexpr unsigned WM_UNIT_SOURCE = 1189;     // 0x4A5
inline constexpr unsigned WM_UNIT_VOLUME = 1190;     // 0x4A6
inline constexpr unsigned WM_UNIT_MASTER_ON = 1191;  // 0x4A7

// Selector (ComBoxBtn): an item was chosen. wParam notification id, lParam item index.
inline constexpr unsigned WM_SELECTOR_CHOSEN = 1826;  // 0x722

// Bitmap slider: wParam control id, lParam position.
inline constexpr unsigned WM_SLIDER_MOVING = 10449;
inline constexpr unsigned WM_SLIDER_MOVED = 10450;
