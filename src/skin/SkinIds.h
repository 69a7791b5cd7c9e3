#pragma once

// Bitmap ids of every picture of the program. Ids below 9000 are the resource numbers the windows
// have always used; ids from 9000 on are pictures those windows need that never had a number of
// their own. Skin::Pixmap(id, language) draws any of them; an id that belongs to one language
// draws that language whatever flag is passed.

// ---- Backgrounds ---------------------------------------------------------------------------
inline constexpr int IDB_MAIN_EN = 284;  // main view, 1280 x 686
inline constexpr int IDB_MAIN_ZH = 285;
inline constexpr int IDB_EQ31_EN = 286;  // EQ panel, 31 bands, 1049 x 237
inline constexpr int IDB_EQ31_ZH = 287;
inline constexpr int IDB_EQ15_EN = 871;  // EQ panel, 15 bands (channels 6 and 7), 1049 x 237
inline constexpr int IDB_EQ15_ZH = 870;
inline constexpr int IDB_MIXER_EN = 737;  // input mixer, 785 x 231
inline constexpr int IDB_MIXER_ZH = 774;
inline constexpr int IDB_LINK_EN = 558;  // link direction dialog, 500 x 228
inline constexpr int IDB_LINK_ZH = 557;
inline constexpr int IDB_UPGRADE_EN = 489;  // firmware update dialog, 429 x 185
inline constexpr int IDB_UPGRADE_ZH = 488;
inline constexpr int IDB_CHANNEL_TYPE_DLG = 843;  // channel-type reset question, 360 x 160, both languages
inline constexpr int IDB_SOURCE_VOLUME_EN = 779;  // source volume dialog, 420 x 190
inline constexpr int IDB_SOURCE_VOLUME_ZH = 778;
inline constexpr int IDB_ABOUT = 529;          // About box, 348 x 171, both languages
inline constexpr int IDB_TRANSFER = 775;       // transfer window, 329 x 49, both languages
inline constexpr int IDB_SLOT_LOAD_EN = 9700;  // sound-effect load dialog, 520 x 220
inline constexpr int IDB_SLOT_LOAD_ZH = 9701;
inline constexpr int IDB_SLOT_SAVE_EN = 9702;  // sound-effect save dialog, 520 x 220
inline constexpr int IDB_SLOT_SAVE_ZH = 9703;

// ---- Faders: channel, active channel, thumb, active thumb ------------------------------------
inline constexpr int IDB_EQ_FADER = 420;  // EQ band gain, vertical 24 x 128
inline constexpr int IDB_EQ_FADER_ACTIVE = 217;
inline constexpr int IDB_EQ_THUMB = 218;  // 22 x 10
inline constexpr int IDB_EQ_THUMB_ACTIVE = 219;
inline constexpr int IDB_MIX_FADER = 745;  // mixer cell, horizontal 62 x 14
inline constexpr int IDB_MIX_FADER_ACTIVE = 744;
inline constexpr int IDB_MIX_THUMB = 740;  // 12 x 12
inline constexpr int IDB_MIX_THUMB_ACTIVE = 743;
inline constexpr int IDB_MIX_WIDE_FADER = 9520;  // mixer column CH7/8, horizontal 80 x 14
inline constexpr int IDB_MIX_WIDE_FADER_ACTIVE = 9521;
inline constexpr int IDB_STRIP_FADER = 9500;  // strip gain, vertical 24 x 92
inline constexpr int IDB_STRIP_FADER_ACTIVE = 9501;
inline constexpr int IDB_STRIP_THUMB = 9502;  // 22 x 10
inline constexpr int IDB_STRIP_THUMB_ACTIVE = 9503;
inline constexpr int IDB_MASTER_FADER = 9510;  // master volume, horizontal 96 x 20
inline constexpr int IDB_MASTER_FADER_ACTIVE = 9511;
inline constexpr int IDB_MASTER_THUMB = 9512;  // 10 x 18
inline constexpr int IDB_MASTER_THUMB_ACTIVE = 9513;
inline constexpr int IDB_VOLUME_FADER = 9530;  // source volume, horizontal 220 x 20
inline constexpr int IDB_VOLUME_FADER_ACTIVE = 9531;
inline constexpr int IDB_VOLUME_THUMB = 9532;  // 10 x 18
inline constexpr int IDB_VOLUME_THUMB_ACTIVE = 9533;

// ---- Progress bars, graph, cursor, masks ------------------------------------------------------
inline constexpr int IDB_PROGRESS_EMPTY = 410;  // transfer window bar, 309 x 14
inline constexpr int IDB_PROGRESS_FULL = 411;
inline constexpr int IDB_GRAPH_LOGO = 9600;  // response graph watermark, 567 x 198, opaque black
inline constexpr int IDC_HAND = 213;         // the controls' pointer, 32 x 32, hot spot kHandHotSpot
inline constexpr int kHandHotSpotX = 11;
inline constexpr int kHandHotSpotY = 2;
inline constexpr int IDB_ROUND_MASK = 9400;  // caption-bar buttons' shape, 24 x 24: white inside

// ---- Buttons with the eight face states ----------------------------------------------------
// A face family occupies base + 0 .. base + 7, one picture per FaceState.
enum FaceState : int {
    kFaceNormal = 0,
    kFaceHover,
    kFacePressed,
    kFaceDisabled,
    kFaceChecked,
    kFaceCheckedHover,
    kFaceCheckedPressed,
    kFaceCheckedDisabled,
    kFaceStates
};
inline constexpr int FaceId(int base, FaceState state) {
    return base + static_cast<int>(state);
}

// Blank faces: the control draws its caption (channel name, speaker type, slot name, number).
inline constexpr int IDB_STRIP_HEADER = 9000;  // 142 x 22, check button selecting the channel
inline constexpr int IDB_SPEAKER_TYPE = 9010;  // 104 x 24, speaker-type button of a strip
inline constexpr int IDB_CURVE_TOGGLE = 9020;  // 26 x 30, curve toggle of the right column
inline constexpr int IDB_SLOT_BUTTON = 9280;   // 150 x 40, sound-effect slot button
// Icon faces
inline constexpr int IDB_POSITION = 9030;     // 24 x 24, speaker position on the car (checked = current)
inline constexpr int IDB_STRIP_ON = 9040;     // 50 x 22, strip on/off (checked = sound on)
inline constexpr int IDB_MASTER_ON = 9060;    // 26 x 26, master on/off
inline constexpr int IDB_MINIMISE = 9120;     // 24 x 24, round; shape IDB_ROUND_MASK
inline constexpr int IDB_CLOSE = 9130;        // 24 x 24, round; shape IDB_ROUND_MASK
inline constexpr int IDB_MIXER_CLOSE = 9230;  // 20 x 20
inline constexpr int IDB_LINK_L_TO_R = 9240;  // 120 x 44, radio pair of the link dialog
inline constexpr int IDB_LINK_R_TO_L = 9250;  // 120 x 44
// Worded faces (the words follow the language)
inline constexpr int IDB_STRIP_POL = 9050;         // 50 x 22, "POL"; checked = inverted
inline constexpr int IDB_SYSTEM_MENU = 9070;       // 64 x 28
inline constexpr int IDB_FILE_MENU = 9080;         // 64 x 28
inline constexpr int IDB_LAYOUT_RESET = 9090;      // 98 x 28, opens the channel-type question
inline constexpr int IDB_LINK = 9100;              // 56 x 28, checked while linked
inline constexpr int IDB_MIXER = 9110;             // 58 x 28
inline constexpr int IDB_EQ_RESET = 9140;          // 86 x 26
inline constexpr int IDB_EQ_BYPASS = 9150;         // 86 x 26, checked = all bands off
inline constexpr int IDB_UNIT_CM = 9160;           // 42 x 22
inline constexpr int IDB_UNIT_MS = 9170;           // 42 x 22
inline constexpr int IDB_UNIT_INCH = 9180;         // 44 x 22
inline constexpr int IDB_BAND_BYPASS = 9190;       // 30 x 18, "BY"; checked = band off
inline constexpr int IDB_EQ_ALL_BYPASS = 9200;     // 96 x 26, "ALLBYPASS" of the EQ panel
inline constexpr int IDB_EQ_MODE = 9210;           // 96 x 26, "PEQ", checked "GEQ"
inline constexpr int IDB_EQ_PANEL_RESET = 9220;    // 96 x 26
inline constexpr int IDB_DIALOG_OK = 9260;         // 84 x 28
inline constexpr int IDB_DIALOG_CANCEL = 9270;     // 84 x 28
inline constexpr int IDB_SLOT_OPEN_FILE = 9290;    // 110 x 30
inline constexpr int IDB_SLOT_SAVE_FILE = 9300;    // 110 x 30
inline constexpr int IDB_OPTION_PROGRAM = 9310;    // 110 x 26, file kind: one program
inline constexpr int IDB_OPTION_ALL_SLOTS = 9320;  // 110 x 26, file kind: all slots

// ---- Buttons with three pictures: normal, hover, pressed --------------------------------------
struct ThreeStateIds {
    int normal;
    int hover;
    int pressed;
};

// Firmware update dialog, 120 x 32 (choose: 70 x 24). Index [language flag].
inline constexpr ThreeStateIds kUpgradeCloseIds[2] = {{512, 511, 513}, {497, 496, 498}};
inline constexpr ThreeStateIds kUpgradeFactoryResetIds[2] = {{515, 514, 516}, {500, 499, 501}};
inline constexpr ThreeStateIds kUpgradeChooseIds[2] = {{509, 508, 510}, {494, 493, 495}};
inline constexpr ThreeStateIds kUpgradeStartIds[2] = {{518, 517, 519}, {503, 502, 504}};
inline constexpr ThreeStateIds kUpgradeHiddenCloseIds[2] = {{506, 505, 507}, {491, 490, 492}};
// Channel-type question, 96 x 30; hover and pressed share one picture.
inline constexpr ThreeStateIds kChannelTypeDefaultIds[2] = {{847, 845, 845}, {846, 844, 844}};
inline constexpr ThreeStateIds kChannelTypeEmptyIds[2] = {{851, 849, 849}, {850, 848, 848}};
inline constexpr ThreeStateIds kChannelTypeCancelIds[2] = {{855, 853, 853}, {854, 852, 852}};

// ---- Connect button: a pair (a + 1 normal, a hover), 96 x 28 ------------------------------------
inline constexpr int IDB_CONNECT_ONLINE_ZH = 8740;
inline constexpr int IDB_CONNECT_ONLINE_EN = 8742;
inline constexpr int IDB_CONNECT_OFFLINE_ZH = 8750;
inline constexpr int IDB_CONNECT_OFFLINE_EN = 8752;
inline constexpr int ConnectBitmapBase(int language, bool connected) {
    if (language == 1) {
        return connected ? IDB_CONNECT_ONLINE_ZH : IDB_CONNECT_OFFLINE_ZH;
    }
    return connected ? IDB_CONNECT_ONLINE_EN : IDB_CONNECT_OFFLINE_EN;
}

// The id of a picture that exists once per language.
inline constexpr int ByLanguage(int englishId, int chineseId, int language) {
    return language == 1 ? chineseId : englishId;
}
