/*
 * Loads button pictures from the skin in the given language and hands them to an XPButton. Each
 * method fills the button's picture slots from one set of skin ids.
 */
#include "view/FaceSkin.h"

#include "controls/XPButton.h"
#include "skin/Skin.h"

void FaceSkin::Apply(XPButton& button, int base, int language) {
    const auto face = [&](FaceState state) { return Skin::Pixmap(FaceId(base, state), language); };
    // The normal and checked faces each fill two of the six slots, around their hover pictures.
    button.SetBitmaps(face(kFaceNormal), face(kFaceHover), face(kFaceNormal), face(kFaceChecked),
                      face(kFaceCheckedHover), face(kFaceChecked));
    button.SetPressedBitmaps(face(kFacePressed), face(kFaceCheckedPressed));
    button.SetInactiveBitmaps(face(kFaceDisabled), face(kFaceCheckedDisabled));
}

void FaceSkin::ApplyPair(XPButton& button, int normalId, int hoverId, int language) {
    const QPixmap normal = Skin::Pixmap(normalId, language);
    const QPixmap hover = Skin::Pixmap(hoverId, language);
    // The hover picture doubles as the pressed picture; normal fills both the first and the third
    // slot.
    button.SetBitmaps(normal, hover, normal);
    button.SetPressedBitmaps(hover);
}

void FaceSkin::ApplyThree(XPButton& button, const ThreeStateIds& ids, int language) {
    const QPixmap normal = Skin::Pixmap(ids.normal, language);
    button.SetBitmaps(normal, Skin::Pixmap(ids.hover, language), normal);
    button.SetPressedBitmaps(Skin::Pixmap(ids.pressed, language));
}
