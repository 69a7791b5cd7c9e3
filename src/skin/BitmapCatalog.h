#pragma once

#include <QSize>
#include <vector>

#include "skin/SkinIds.h"
#include "skin/TextIds.h"

// What each bitmap id is: its size, which painter draws it and with which design. Every picture of
// the program is one row of this table.

enum class Art { Surface, Face, Fader, Progress, Logo, Cursor, Mask };

enum class SurfaceRef : int {
    Main,
    Eq31,
    Eq15,
    Mixer,
    Link,
    Upgrade,
    ChannelType,
    SourceVolume,
    SlotLoad,
    SlotSave,
    About,
    Transfer
};

enum class FaceStyle {
    Plain,    // dark button; checked states turn to the accent
    Primary,  // the dialog's main action: accent in every state
    Round     // circular caption-bar and position buttons
};

enum class FaceIcon { None, Power, Speaker, Minimise, Close, ArrowRight, ArrowLeft, LedOff, LedOn };

struct FaceDesign {
    QSize size;
    FaceStyle style = FaceStyle::Plain;
    TextId label = TextId::None;         // words in the unchecked states (None: blank face)
    TextId checkedLabel = TextId::None;  // words in the checked states (None: same as label)
    FaceIcon icon = FaceIcon::None;
};

enum class FaderPart { Channel, ActiveChannel, Thumb, ActiveThumb };

struct FaderDesign {
    FaderPart part = FaderPart::Channel;
    bool vertical = true;
};

struct BitmapEntry {
    int id = 0;
    QSize size;
    Art art = Art::Surface;
    int language = -1;  // -1: drawn in the language asked for; 0 or 1: always that language
    SurfaceRef surface = SurfaceRef::Main;
    FaceDesign face;
    FaceState state = kFaceNormal;
    FaderDesign fader;
    bool full = false;  // progress bar: the full bar
};

class BitmapCatalog {
public:
    static const std::vector<BitmapEntry>& Entries();
    static const BitmapEntry* Find(int id);  // nullptr for an unknown id
};
