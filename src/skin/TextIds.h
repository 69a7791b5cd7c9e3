#pragma once

#include "model/DataDefine.h"  // kLangEnglish, kLangChinese: the language flag's values

// Named ids of every user-visible text. Prefixes tell where a text appears:
//   Msg*     message boxes            Title*   window and dialog titles
//   Menu*    popup menu items         Status*  status lines and progress captions
//   Label*   statics and words painted on backgrounds
//   Button*  words on button faces    Item*    selector items
//   Speaker* speaker-type names (code order)   Slot*  default sound-effect slot labels
// The enumerators are contiguous from 0 to Count - 1; TextTable holds one entry per id.

enum class TextId : int {
    None = -1,

    // Message boxes
    MsgUnableToConnect = 0,
    MsgFirmwareOld,
    MsgCharLenError,
    MsgEqResetQuestion,
    MsgPeqToGeqQuestion,
    MsgGeqToPeqQuestion,
    MsgNoLinkPair,
    MsgNameAllSpaces,
    MsgDeleteSlotQuestion,
    MsgFileError,
    MsgReadAllFileError,
    MsgSaveProgramFileError,
    MsgSaveAllFileError,
    MsgHexFileError,
    MsgControllerWarning,
    MsgUpgradeFileType,
    MsgDontCloseUpdate,
    MsgUpdateDone,
    MsgFactoryResetQuestion,
    MsgDeviceNotConnected,
    MsgDataErr,
    MsgFontFailed,

    // Titles
    TitleMainWindow,
    TitleTransfer,
    TitleUpgrade,
    TitleChannelType,
    TitleSourceVolume,
    TitleNameDialog,
    TitleSlotLoad,
    TitleSlotSave,
    TitleLinkFront,
    TitleLinkRear,
    TitleLinkSub,
    TitleAbout,
    TitleMixer,

    // Menus: system menu, file menu, slot menu
    MenuFirmwareUpdate,
    MenuLanguage,
    MenuSourceVolume,
    MenuAbout,
    MenuFileOpen,
    MenuFileSave,
    MenuSlotLoad,
    MenuSlotSave,
    MenuSlotDelete,
    // Speaker-type menu (the same English words in both languages)
    MenuSpeakerEmpty,
    MenuGroupFront,
    MenuGroupRear,
    MenuGroupLeft,
    MenuGroupRight,
    MenuGroupCenter,
    MenuGroupSubwoofer,
    MenuTweeter,
    MenuMidrange,
    MenuWoofer,
    MenuMidrangeTweeter,
    MenuMidrangeWoofer,
    MenuFull,
    MenuLeftSubwoofer,
    MenuRightSubwoofer,
    MenuSubwoofer,

    // Status lines and progress captions
    StatusSearching,
    StatusUpgradeReady,
    StatusProgramming,
    StatusUpdateOk,
    StatusControllerTransfer,
    StatusControllerProgramming,
    StatusControllerDone,
    StatusComplete,

    // Statics and painted labels
    LabelSourceName,
    LabelNameOk,
    LabelNameCancel,
    LabelChannelTypeQuestion,
    LabelSourcePlayer,
    LabelSourceDigit,
    LabelSourceRca,
    LabelSourceHighLevel,
    LabelSourceBluetooth,
    LabelDeviceVersion,
    LabelSoftwareVersion,
    LabelAboutThird,
    LabelCommInterface,
    LabelFile,
    LabelHexFile,
    LabelMaster,
    LabelSource,
    LabelNoiseGate,
    LabelCrossover,
    LabelHighPass,
    LabelLowPass,
    LabelFrequency,
    LabelType,
    LabelSlope,
    LabelSpeakerLayout,
    LabelDelay,
    LabelProgramName,
    LabelFileTitle,
    LabelGain,
    LabelEqBand,
    LabelEqFrequency,
    LabelEqQ,
    LabelEqGain,
    LabelEqBypass,
    LabelEq15Band,
    LabelMixerTitle,
    LabelMixerInput1,
    LabelMixerInput2,
    LabelMixerInput3,
    LabelMixerInput4,
    LabelMixerCh1,
    LabelMixerCh2,
    LabelMixerCh3,
    LabelMixerCh4,
    LabelMixerCh5,
    LabelMixerCh6,
    LabelMixerCh78,
    LabelLinkHeading,
    LabelLinkLeftToRight,
    LabelLinkRightToLeft,
    LabelSlotHint,
    LabelUpgradeHint,
    LabelAllBypassCheck,

    // Words on button faces
    ButtonSystem,
    ButtonFile,
    ButtonConnect,
    ButtonConnected,
    ButtonChannelType,
    ButtonLink,
    ButtonMixer,
    ButtonEqReset,
    ButtonEqBypass,
    ButtonPolarity,
    ButtonBandBypass,
    ButtonAllBypass,
    ButtonPeq,
    ButtonGeq,
    ButtonCm,
    ButtonMs,
    ButtonInch,
    ButtonOk,
    ButtonCancel,
    ButtonDefaultTypes,
    ButtonEmptyTypes,
    ButtonClose,
    ButtonFactoryReset,
    ButtonBrowse,
    ButtonStartUpdate,
    ButtonOpenFile,
    ButtonSaveFile,
    ButtonSingleProgram,
    ButtonAllSlots,

    // Selector items
    ItemSourceAnalog,
    ItemSourceBluetooth,
    ItemSourceOptical,
    ItemSourcePlayer,
    ItemGateOff,
    ItemGateLevel1,
    ItemGateLevel2,
    ItemGateLevel3,
    ItemGateLevel4,
    ItemGateLevel5,
    ItemGateLevel6,
    ItemGateLevel7,
    ItemGateLevel8,
    ItemFamilyLinkwitzRiley,
    ItemFamilyBessel,
    ItemFamilyButterworth,
    ItemSlope12,  // crossover slope codes 0..6, then "OFF" for code 7
    ItemSlope18,
    ItemSlope24,
    ItemSlope30,
    ItemSlope36,
    ItemSlope42,
    ItemSlope48,
    ItemSlopeOff,
    ItemRelease2,
    ItemRelease4,
    ItemRelease6,
    ItemRelease8,
    ItemRelease16,
    ItemRelease32,

    // Speaker types, code 0..24
    SpeakerEmpty,
    SpeakerFLTweeter,
    SpeakerFLMidrange,
    SpeakerFLWoofer,
    SpeakerFLMidTweeter,
    SpeakerFLMidWoofer,
    SpeakerFLFull,
    SpeakerFRTweeter,
    SpeakerFRMidrange,
    SpeakerFRWoofer,
    SpeakerFRMidTweeter,
    SpeakerFRMidWoofer,
    SpeakerFRFull,
    SpeakerRLTweeter,
    SpeakerRLWoofer,
    SpeakerRLFull,
    SpeakerRRTweeter,
    SpeakerRRWoofer,
    SpeakerRRFull,
    SpeakerCTweeter,
    SpeakerCWoofer,
    SpeakerCFull,
    SpeakerLSubwoofer,
    SpeakerRSubwoofer,
    SpeakerSubwoofer,

    // Default labels of the six sound-effect slots
    Slot1,
    Slot2,
    Slot3,
    Slot4,
    Slot5,
    Slot6,

    Count
};

inline constexpr int kTextCount = static_cast<int>(TextId::Count);

// Ordered lists of texts that selectors, menus and label rows show item by item.
enum class TextList : int {
    InputSource,     // "Analog", "Bluetooth", "Optical", "Player" (source codes 0, 2, 3, 5)
    NoiseGate,       // "OFF", "Level1" .. "Level8"
    CrossoverType,   // "Link_Ril", "Bessel", "Butter_W"
    CrossoverSlope,  // the crossover panel: "12dB/Oct" .. "48dB/Oct", "OFF" (slope codes 0..7)
    EqPanelSlope,    // the EQ panel's own list: "12dB/Oct" .. "48dB/Oct" (slope codes 0..6)
    LimiterRelease,  // "Atk × 2" .. "Atk × 32"
    SpeakerType,     // codes 0..24
    SlotDefault,     // slots 1..6
    SystemMenu,      // firmware update, language, source volume, about
    FileMenu,        // open, save
    SlotMenu,        // load, save, delete
    SourceVolume,    // the five source names of the source volume table, bytes 0..4
    MixerInput,      // rows: inputs 1..4
    MixerColumn,     // columns: CH1 .. CH6, CH7/8
    Count
};
