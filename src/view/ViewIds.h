#pragma once

#include <array>

// Control ids (each control's objectName is "ctl_<id>") and menu commands of the main view and its
// dialogs. Families are a base id plus a channel, band or position index.

// ---- Channel strips (index 0..6 shown; the families are sized for twelve channels) -------------
inline constexpr int kIdStripHeader = 6703;  // check button, selects the channel
inline constexpr int kIdGainFader = 8650;    // vertical fader 0..60
inline constexpr int kIdGainEntry = 8630;    // gain entry, -60..0 dB
inline constexpr int kIdGainSpin = 8610;     // its hidden spinner
inline constexpr int kIdStripOn = 6052;      // check button, checked = sound on
inline constexpr int kIdPolarity = 1944;     // check button "POL", checked = inverted
inline constexpr int kIdSpeakerType = 3400;  // push button with the speaker-type name
inline constexpr int kIdCurveToggle = 2103;  // right column, overlay the channel's curve

// ---- Master section (top bar) ------------------------------------------------------------------
inline constexpr int kIdMasterFader = 2227;  // horizontal fader 0..60
inline constexpr int kIdMasterEntry = 2228;
inline constexpr int kIdMasterSpin = 2229;
inline constexpr int kIdMasterOn = 2230;
inline constexpr int kIdSourceSelector = 2231;
inline constexpr int kIdGateSelector = 2232;

// ---- Top-bar command buttons ---------------------------------------------------------------------
inline constexpr int kIdConnect = 1413;
inline constexpr int kIdSystemMenu = 2250;
inline constexpr int kIdFileMenu = 2251;
inline constexpr int kIdLayoutReset = 2252;
inline constexpr int kIdLink = 2253;
inline constexpr int kIdMixer = 2254;
inline constexpr int kIdMinimise = 2255;
inline constexpr int kIdClose = 2256;

// ---- Left column ---------------------------------------------------------------------------------
inline constexpr int kIdEqReset = 2257;
inline constexpr int kIdEqBypass = 2258;
inline constexpr int kIdProgramName = 2259;  // read-only text: the program's name
inline constexpr int kIdFileTitle = 2260;    // read-only text: the last tuning file

// Crossover panel: entries, spinners and selectors.
inline constexpr int kIdHighPassEntry = 5500;
inline constexpr int kIdHighPassSpin = 5501;
inline constexpr int kIdLowPassEntry = 5502;
inline constexpr int kIdLowPassSpin = 5503;
inline constexpr int kIdHighPassType = 5510;
inline constexpr int kIdHighPassSlope = 5511;
inline constexpr int kIdLowPassType = 5512;
inline constexpr int kIdLowPassSlope = 5513;

// Speaker layout: position k (0..17) has button 2700 + k and delay entry 2580 + k, whose hidden
// spinner is the entry id + 30.
inline constexpr int kIdPositionButton = 2700;
inline constexpr int kIdDelayEntry = 2580;
inline constexpr int kDelaySpinOffset = 30;
inline constexpr int kPositionCount = 18;

// Delay unit buttons and the delay units they choose.
inline constexpr int kIdUnitMs = 2285;
inline constexpr int kIdUnitCm = 2286;
inline constexpr int kIdUnitInch = 2287;
inline constexpr int kDelayUnitMs = 0;
inline constexpr int kDelayUnitCm = 1;
inline constexpr int kDelayUnitInch = 2;

// The frame that holds the EQ panel, and the response graph.
inline constexpr int kIdEqFrame = 2261;

// ---- Menu commands --------------------------------------------------------------------------------
inline constexpr int kCmdSlotLoadZh = 32771;
inline constexpr int kCmdSlotSaveZh = 32772;
inline constexpr int kCmdLanguage = 32774;
inline constexpr int kCmdAbout = 32776;
inline constexpr int kCmdFirmwareUpdate = 32777;
inline constexpr int kCmdSpeakerTypeFirst = 32793;  // + speaker-type code 0..24
inline constexpr int kCmdSlotSaveEn = 32826;
inline constexpr int kCmdSlotLoadEn = 32827;
inline constexpr int kCmdSourceVolumeZh = 32828;
inline constexpr int kCmdSourceVolumeEn = 32829;
inline constexpr int kCmdMeasurement = 32900;  // the measurement and auto-EQ dialog
inline constexpr int kCmdScaleFirst = 32910;   // + index in WindowSettings::kScaleChoices
inline constexpr int kCmdUserGuide = 32920;    // F1: the user guide

// ---- Selection ------------------------------------------------------------------------------------
// Selection kind 3: an output channel is selected and the selected index is the current channel.
inline constexpr int kSelectOutput = 3;

// ---- Master section values -----------------------------------------------------------------------
inline constexpr int kMasterVolumeMax = 60;
inline constexpr std::array<int, 4> kSourceCodes = {0, 2, 3, 5};  // selector item -> source code
inline constexpr int kSourceCodeMax = 5;
inline constexpr int kGateLevels = 9;  // "OFF", "Level1" .. "Level8"

// ---- Small dialogs ------------------------------------------------------------------------------------
// Channel-type question: results.
inline constexpr int kSpekDefault = 1;
inline constexpr int kSpekCancel = 2;
inline constexpr int kSpekEmpty = 3;
inline constexpr int kIdSpekQuestion = 2590;

// Source volume dialog: per table byte 0..4 the fader, the entry and the entry's spinner.
struct VolumeControlIds {
    int fader;
    int entry;
    int spin;
};
inline constexpr std::array<VolumeControlIds, 5> kVolumeControls = {{
    {2590, 2591, 2597},
    {8651, 8631, 8611},
    {8652, 8632, 8612},
    {8653, 8633, 8613},
    {8654, 8634, 8614},
}};
inline constexpr int kSourceVolumeMax = 100;

// Name dialog.
inline constexpr int kIdNameEdit = 2412;
inline constexpr int kIdNameLabel = 2413;

// Transfer window.
inline constexpr int kIdTransferProgress = 1414;
inline constexpr int kIdTransferStatic = 1433;
inline constexpr int kTransferTimerMs = 200;

// Background colour of the transfer window.
inline constexpr int kTransferBackgroundRgb[3] = {229, 229, 229};

// ---- Sound-effect load and save dialogs ---------------------------------------------------------
inline constexpr int kIdSlotLoadFile = 2409;        // load dialog: open a tuning file
inline constexpr int kIdSlotSaveFile = 2410;        // save dialog: write a tuning file
inline constexpr int kIdSlotOptionProgram = 2409;   // save dialog: file kind "one program"
inline constexpr int kIdSlotOptionAllSlots = 2411;  // save dialog: file kind "all slots"
// The slot menu a right-click opens.
inline constexpr int kCmdSlotMenuLoad = 3001;
inline constexpr int kCmdSlotMenuSave = 3002;
inline constexpr int kCmdSlotMenuDelete = 3003;
// The view's sound-effect dialog state.
inline constexpr int kSoundEffectNone = 0;
inline constexpr int kSoundEffectLoad = 1;
inline constexpr int kSoundEffectSave = 2;

// ---- Firmware update dialog ---------------------------------------------------------------------
inline constexpr int kIdUpgradePath = 1882;
inline constexpr int kIdUpgradeChoose = 1883;
inline constexpr int kIdUpgradeStart = 1881;
inline constexpr int kIdUpgradeFactoryReset = 2411;
inline constexpr int kIdUpgradeClose = 2412;
inline constexpr int kIdUpgradeProgress = 1418;
inline constexpr int kIdUpgradeStatus = 1886;
inline constexpr int kUpgradeStatusRgb[3] = {0, 0, 255};

// ---- EQ panel (band i = 0..30 adds i) -------------------------------------------------------------
inline constexpr int kIdBandLabel = 5280;
inline constexpr int kIdBandFrequency = 5200;
inline constexpr int kIdBandFrequencySpin = 5240;
inline constexpr int kIdBandQ = 4500;
inline constexpr int kIdBandQSpin = 4540;
inline constexpr int kIdBandGain = 5000;
inline constexpr int kIdBandGainSpin = 5040;
inline constexpr int kIdBandFader = 5100;
inline constexpr int kIdBandBypass = 5320;
inline constexpr int kIdEqMode = 5686;  // PEQ / GEQ, offered by the panel's context menu

// ---- Link direction dialog -------------------------------------------------------------------------
inline constexpr int kIdLinkOk = 2418;
inline constexpr int kIdLinkCancel = 2419;
inline constexpr int kIdLinkLeftToRight = 2420;
inline constexpr int kIdLinkRightToLeft = 2421;
inline constexpr int kLinkLeftToRight = 0;  // copy direction
inline constexpr int kLinkRightToLeft = 1;
inline constexpr int kLinkTitleFront = 0;  // group-title selector
inline constexpr int kLinkTitleRear = 1;
inline constexpr int kLinkTitleSub = 2;

// ---- Input mixer: output column c (0..11), input row r (0..11) add 12c + r --------------------------
inline constexpr int kIdMixFader = 2435;
inline constexpr int kIdMixEntry = 2582;
inline constexpr int kIdMixSpin = 2730;
inline constexpr int kIdMixClose = 2281;
inline constexpr int kMixFamilyRows = 12;
inline constexpr int kMixRowsOfMixB = 9;  // rows from here on are stored with SetMixB
