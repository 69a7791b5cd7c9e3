#pragma once

#include <QRect>
#include <QSize>

#include "skin/SurfaceLayout.h"

// The small dialogs: their client size (the size of their background picture) and where their
// controls sit on it.
enum class DialogSurface : int {
    Link,          // IDB_LINK_*, 500 x 228
    Upgrade,       // IDB_UPGRADE_*, 429 x 185
    ChannelType,   // IDB_CHANNEL_TYPE_DLG, 360 x 160
    SourceVolume,  // IDB_SOURCE_VOLUME_*, 420 x 190
    SlotLoad,      // IDB_SLOT_LOAD_*, 520 x 220
    SlotSave,      // IDB_SLOT_SAVE_*, 520 x 220
    About,         // IDB_ABOUT, 348 x 171
    Transfer,      // IDB_TRANSFER, 329 x 49
    Count
};

enum class DialogSlot : int {
    LinkLeftToRight,       // 2420
    LinkRightToLeft,       // 2421
    LinkOk,                // 2418
    LinkCancel,            // 2419
    UpgradePath,           // edit 1882
    UpgradeChoose,         // 1883
    UpgradeStatus,         // status line 1886 (dark text on a light strip)
    UpgradeProgress,       // progress bar 1418
    UpgradeStart,          // 1881
    UpgradeFactoryReset,   // 2411
    UpgradeClose,          // 2412
    ChannelTypeQuestion,   // static 2590
    ChannelTypeDefault,    // 1
    ChannelTypeEmpty,      // 3
    ChannelTypeCancel,     // 2
    SlotFile,              // file button (load 2409, save 2410)
    SlotOptionProgram,     // save dialog option 2409
    SlotOptionAllSlots,    // save dialog option 2411
    AboutDeviceVersion,    // static 2590
    AboutSoftwareVersion,  // static 2591
    AboutThirdLine,        // static 2592
    TransferProgress,      // progress bar 1414 (IDB_PROGRESS_EMPTY / _FULL)
    Count
};

class DialogLayout {
public:
    static QSize Size(DialogSurface surface);
    static QRect Rect(DialogSlot slot);
    static QRect SlotButton(int slot);  // sound-effect slot 1..6, both dialogs
    // Source volume table byte 0..4: fader and entry; bytes 1 and 3 are never shown (empty rect).
    static QRect VolumeFader(int byte);
    static QRect VolumeEntry(int byte);
    static const SurfaceLayout& Surface(DialogSurface surface);
};
