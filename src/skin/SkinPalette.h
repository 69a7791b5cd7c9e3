/*
 * Holds the skin's fixed colours as compile-time QRgb constants in one struct, and painting code
 * wraps each in QColor where it draws.
 */
#pragma once

#include <QColor>

// The colours of the artwork. Dark surfaces keep white text readable; the red of the response
// graph's handles is the one accent.
struct SkinPalette {
    // Each Top and Bottom pair is one vertical gradient. SurfacePainter puts Top at stop 0.0 and
    // Bottom at 1.0. Dialog bases end on kWindowBottom instead of kPanelBottom.
    static constexpr QRgb kWindowTop = qRgb(0x1f, 0x22, 0x28);
    static constexpr QRgb kWindowBottom = qRgb(0x15, 0x17, 0x1b);
    static constexpr QRgb kBarTop = qRgb(0x2d, 0x31, 0x39);
    static constexpr QRgb kBarBottom = qRgb(0x1c, 0x1f, 0x24);
    static constexpr QRgb kPanelTop = qRgb(0x27, 0x2b, 0x32);
    static constexpr QRgb kPanelBottom = qRgb(0x1e, 0x21, 0x27);
    static constexpr QRgb kPanelBorder = qRgb(0x3a, 0x40, 0x4a);
    static constexpr QRgb kPanelHighlight = qRgb(0x33, 0x38, 0x41);
    static constexpr QRgb kShade = qRgb(0x23, 0x27, 0x2d);
    static constexpr QRgb kWell = qRgb(0x0f, 0x11, 0x14);
    static constexpr QRgb kWellBorder = qRgb(0x2b, 0x30, 0x38);
    static constexpr QRgb kWellHighlight = qRgb(0x3b, 0x41, 0x4b);
    static constexpr QRgb kStatusWell = qRgb(0xdc, 0xe1, 0xe8);
    static constexpr QRgb kText = qRgb(0xec, 0xef, 0xf3);
    static constexpr QRgb kTextDim = qRgb(0xa3, 0xab, 0xb5);
    static constexpr QRgb kTextFaint = qRgb(0x6b, 0x73, 0x7e);
    static constexpr QRgb kGrid = qRgb(0x30, 0x35, 0x3d);
    static constexpr QRgb kTick = qRgb(0x5a, 0x62, 0x6d);
    static constexpr QRgb kAccent = qRgb(186, 3, 0);
    static constexpr QRgb kAccentHigh = qRgb(0xe3, 0x26, 0x1a);
    static constexpr QRgb kAccentDeep = qRgb(0x7d, 0x02, 0x00);
    // Ink::Zero lines are drawn in this colour lightened by QColor::lighter(150).
    static constexpr QRgb kAccentZero = qRgb(0x6e, 0x1c, 0x18);
    static constexpr QRgb kGraphBlack = qRgb(0, 0, 0);
    static constexpr QRgb kLedOn = qRgb(0x3f, 0xd3, 0x5a);
    static constexpr QRgb kLedOff = qRgb(0x4a, 0x50, 0x58);
};
