#pragma once

#include "skin/SkinIds.h"

class XPButton;

// Gives skinned buttons their pictures from the skin in the current language.
class FaceSkin {
public:
    // A face family: base + FaceState, unchecked and checked looks with hover, pressed and disabled.
    static void Apply(XPButton& button, int base, int language);
    // A picture pair: normal and hover (the Connect button).
    static void ApplyPair(XPButton& button, int normalId, int hoverId, int language);
    // Three pictures: normal, hover, pressed (dialog buttons).
    static void ApplyThree(XPButton& button, const ThreeStateIds& ids, int language);
};
