/*
 * Maps each TextId to an English string, a Chinese string and a flag for which interface shows it,
 * and groups runs of consecutive ids into TextLists for selectors, menus and label rows. Text
 * picks a column by language, and IsShown reads the flag separately. Item turns a list and index
 * into an id by offsetting from the list's first id, and Items, SpeakerTypeName and
 * SlotDefaultLabel build on Item and Text. Bad ids, lists or indices become an empty string,
 * false, 0 or TextId::None before any array is indexed. Every lookup relies on row i of kEntries
 * holding id i.
 */
#include "skin/TextTable.h"

#include <array>

namespace {

// B shortens the Both flag used by nearly every row. The rows that differ, MsgUnableToConnect as
// EnglishOnly and StatusControllerTransfer as ChineseOnly, spell their flag out. Both columns
// still need text even in a one-language row, because Text returns the column for the language
// whatever the flag says.
constexpr TextShown B = TextShown::Both;

// One row per TextId, in the enumeration's order (the test checks the order).
constexpr std::array<TextEntry, kTextCount> kEntries = {{
    // Message boxes. "unable to connect" is shown by the English interface only; the Chinese one
    // stays silent.
    {TextId::MsgUnableToConnect, "unable to connect", "unable to connect", TextShown::EnglishOnly},
    {TextId::MsgFirmwareOld, "Please Update the Firmware!", "数据回传错误!", B},
    {TextId::MsgCharLenError, "char Len error!", "字符长度错误!", B},
    {TextId::MsgEqResetQuestion, "Whether the reset all EQ?", "是否恢复所有EQ的初始值", B},
    {TextId::MsgPeqToGeqQuestion, "Whether the PEQMode convert to GEQMode?",
     "是否把参量均衡模式转换为图示均衡模式?", B},
    {TextId::MsgGeqToPeqQuestion, "Whether the GEQMode convert to PEQMode?",
     "是否把图示均衡模式转换为参量均衡模式?", B},
    {TextId::MsgNoLinkPair, "无通道可以联调", "无通道可以联调", B},
    {TextId::MsgNameAllSpaces, "The name can not be all spaces!", "组名不能全为空格!", B},
    {TextId::MsgDeleteSlotQuestion, "Are you delete this Source Data?", "是否删除本组音效数据?", B},
    {TextId::MsgFileError, "error for file!", "文件错误!", B},
    {TextId::MsgReadAllFileError, "Read all MusicFile Error", "读所有音乐文件错误!", B},
    {TextId::MsgSaveProgramFileError, "Save MusicFile Error!", "保存音乐文件错误!", B},
    {TextId::MsgSaveAllFileError, "save File Error!", "保存文件错误!", B},
    {TextId::MsgHexFileError, "Hex File error!", "固件文件错误!", B},
    {TextId::MsgControllerWarning,
     "          手控器升级之前请断开蓝牙、退出U盘，\n    并且升级过程中请勿触碰任何设备防止断电！！！",
     "          手控器升级之前请断开蓝牙、退出U盘，\n    并且升级过程中请勿触碰任何设备防止断电！！！", B},
    {TextId::MsgUpgradeFileType, "升级文件类型错误！", "升级文件类型错误！", B},
    {TextId::MsgDontCloseUpdate, "Don't close up the update!", "更新中 请勿关闭!", B},
    {TextId::MsgUpdateDone, "Update successfully!", "固件更新完成!", B},
    {TextId::MsgFactoryResetQuestion,
     "After restoring the factory settings, all your data will be lost. This process is not "
     "recoverable!  Choose 'YES' to clear the data, and choose 'NO' to do nothing.",
     "恢复出厂设置后，您的数据会全部丢失，这个过程是不可恢复的！ 选择'是'则清除数据，选择'否'则不进行操作",
     B},
    {TextId::MsgDeviceNotConnected, "The device is not connected", "设备未连接", B},
    {TextId::MsgDataErr, "Data err", "数据错误", B},
    {TextId::MsgFontFailed, "Font could not be created!", "字体不能创建!", B},

    // Titles
    {TextId::TitleMainWindow, "DSP-712-EVO", "DSP-712-EVO", B},
    {TextId::TitleTransfer, "Data transmissionning", "数据传输中", B},
    {TextId::TitleUpgrade, "Device Firmware Update", "设备固件更新", B},
    {TextId::TitleChannelType, "Channel Type", "通道类型", B},
    {TextId::TitleSourceVolume, "Source Volume", "音源音量", B},
    {TextId::TitleNameDialog, "请输入音效名", "请输入音效名", B},
    {TextId::TitleSlotLoad, "Source Load", "音效调用", B},
    {TextId::TitleSlotSave, "Source Save", "音效保存", B},
    {TextId::TitleLinkFront, "Grouping of Front channel", "声场联调", B},
    {TextId::TitleLinkRear, "Grouping of Rear channel", "声场联调", B},
    {TextId::TitleLinkSub, "Grouping of Sub channel", "声场联调", B},
    {TextId::TitleAbout, "About", "关于", B},
    {TextId::TitleMixer, "Input Mixer", "输入混音", B},

    // Menus
    {TextId::MenuFirmwareUpdate, "Firmware Update", "固件更新", B},
    {TextId::MenuLanguage, "Chinese", "英文", B},
    {TextId::MenuSourceVolume, "SourceVolume", "音源音量", B},
    {TextId::MenuAbout, "About", "关于", B},
    {TextId::MenuFileOpen, "Open", "音效调用", B},
    {TextId::MenuFileSave, "Save", "音效保存", B},
    {TextId::MenuSlotLoad, "Load", "读取", B},
    {TextId::MenuSlotSave, "Save", "保存", B},
    {TextId::MenuSlotDelete, "Delete", "删除", B},
    {TextId::MenuSpeakerEmpty, "Empty", "Empty", B},
    {TextId::MenuGroupFront, "Front", "Front", B},
    {TextId::MenuGroupRear, "Rear", "Rear", B},
    {TextId::MenuGroupLeft, "Left", "Left", B},
    {TextId::MenuGroupRight, "Right", "Right", B},
    {TextId::MenuGroupCenter, "Center", "Center", B},
    {TextId::MenuGroupSubwoofer, "Subwoofer", "Subwoofer", B},
    {TextId::MenuTweeter, "Tweeter", "Tweeter", B},
    {TextId::MenuMidrange, "Midrange", "Midrange", B},
    {TextId::MenuWoofer, "Woofer", "Woofer", B},
    {TextId::MenuMidrangeTweeter, "Midrange Tweeter", "Midrange Tweeter", B},
    {TextId::MenuMidrangeWoofer, "Midrange Woofer", "Midrange Woofer", B},
    {TextId::MenuFull, "Full", "Full", B},
    {TextId::MenuLeftSubwoofer, "L-Subwoofer", "L-Subwoofer", B},
    {TextId::MenuRightSubwoofer, "R-Subwoofer", "R-Subwoofer", B},
    {TextId::MenuSubwoofer, "Subwoofer", "Subwoofer", B},

    // Status lines. Step 0xE1 changes the status line of the Chinese interface only.
    {TextId::StatusSearching, "Search for upgraded devices", "搜索待升级设备", B},
    {TextId::StatusUpgradeReady, "Equipment upgrade ready", "设备升级准备就绪", B},
    {TextId::StatusProgramming, "Programming......", "数据传输", B},
    {TextId::StatusUpdateOk, "Update successfully!", "更新完成!", B},
    {TextId::StatusControllerTransfer, "数据传输", "数据传输", TextShown::ChineseOnly},
    {TextId::StatusControllerProgramming, "Programming......", "DSP更新开始", B},
    {TextId::StatusControllerDone, "DSP end of the update!", "DSP更新完成!", B},
    {TextId::StatusComplete, "Complete", "已完成", B},

    // Statics and painted labels
    {TextId::LabelSourceName, "Source Name:", "音效组名:", B},
    {TextId::LabelNameOk, "确定", "确定", B},
    {TextId::LabelNameCancel, "取消", "取消", B},
    {TextId::LabelChannelTypeQuestion, "Clear all channel types?", "是否清除通道类型?", B},
    {TextId::LabelSourcePlayer, "Player", "播放器", B},
    {TextId::LabelSourceDigit, "Digit", "数字", B},
    {TextId::LabelSourceRca, "RCA", "低电平", B},
    {TextId::LabelSourceHighLevel, "High level", "高电平", B},
    {TextId::LabelSourceBluetooth, "Bluetooth", "蓝牙", B},
    {TextId::LabelDeviceVersion, "Device Version:ZT350-DSP-PC-V1.0.5", "Device Version:ZT350-DSP-PC-V1.0.5",
     B},
    {TextId::LabelSoftwareVersion, "Software Version:", "Software Version:", B},
    {TextId::LabelAboutThird, "Car audio DSP tuning program", "车载音频DSP调音软件", B},
    {TextId::LabelCommInterface, "Communication interface", "通信接口", B},
    {TextId::LabelFile, "File", "文件", B},
    {TextId::LabelHexFile, "File", "Hex文件", B},
    {TextId::LabelMaster, "Master", "主音量", B},
    {TextId::LabelSource, "Source", "音源", B},
    {TextId::LabelNoiseGate, "Noise Gate", "噪声门", B},
    {TextId::LabelCrossover, "Crossover", "分频器", B},
    {TextId::LabelHighPass, "HPF", "高通", B},
    {TextId::LabelLowPass, "LPF", "低通", B},
    {TextId::LabelFrequency, "Freq", "频率", B},
    {TextId::LabelType, "Type", "类型", B},
    {TextId::LabelSlope, "Oct", "斜率", B},
    {TextId::LabelSpeakerLayout, "Speaker Layout", "扬声器布局", B},
    {TextId::LabelDelay, "Delay", "延时", B},
    {TextId::LabelProgramName, "Name", "音效", B},
    {TextId::LabelFileTitle, "File", "文件", B},
    {TextId::LabelGain, "Gain", "增益", B},
    {TextId::LabelEqBand, "Band", "频段", B},
    {TextId::LabelEqFrequency, "Freq", "频率", B},
    {TextId::LabelEqQ, "Q", "Q值", B},
    {TextId::LabelEqGain, "Gain", "增益", B},
    {TextId::LabelEqBypass, "Bypass", "旁通", B},
    {TextId::LabelEq15Band, "15-Band EQ", "15段均衡", B},
    {TextId::LabelMixerTitle, "Input Mixer", "输入混音", B},
    {TextId::LabelMixerInput1, "Input 1", "输入1", B},
    {TextId::LabelMixerInput2, "Input 2", "输入2", B},
    {TextId::LabelMixerInput3, "Input 3", "输入3", B},
    {TextId::LabelMixerInput4, "Input 4", "输入4", B},
    {TextId::LabelMixerCh1, "CH1", "CH1", B},
    {TextId::LabelMixerCh2, "CH2", "CH2", B},
    {TextId::LabelMixerCh3, "CH3", "CH3", B},
    {TextId::LabelMixerCh4, "CH4", "CH4", B},
    {TextId::LabelMixerCh5, "CH5", "CH5", B},
    {TextId::LabelMixerCh6, "CH6", "CH6", B},
    {TextId::LabelMixerCh78, "CH7/8", "CH7/8", B},
    {TextId::LabelLinkHeading, "Which side is the reference for the copy?", "请选择复制的参考声道", B},
    {TextId::LabelLinkLeftToRight, "Copy from left to right", "从左声道复制到右声道", B},
    {TextId::LabelLinkRightToLeft, "Copy from right to left", "从右声道复制到左声道", B},
    {TextId::LabelSlotHint, "Right-click a slot to load, save or delete it",
     "右键单击音效组可读取、保存或删除", B},
    {TextId::LabelUpgradeHint, "Keep the unit powered until the update has finished",
     "升级完成之前请勿断开设备电源", B},
    {TextId::LabelAllBypassCheck, "All ByPass", "All ByPass", B},
    {TextId::LabelSimulatedUnit, "SIMULATED UNIT: nothing reaches a real DSP unit",
     "模拟设备：设置不会发送到真实的DSP", B},

    // Button faces
    {TextId::ButtonSystem, "System", "系统", B},
    {TextId::ButtonFile, "File", "文件", B},
    {TextId::ButtonConnect, "Connect", "连接", B},
    {TextId::ButtonConnected, "Connected", "已连接", B},
    {TextId::ButtonChannelType, "Channel Type", "通道类型", B},
    {TextId::ButtonLink, "Link", "联调", B},
    {TextId::ButtonMixer, "Mixer", "混音", B},
    {TextId::ButtonEqReset, "EQ Reset", "EQ复位", B},
    {TextId::ButtonEqBypass, "EQ Bypass", "EQ旁通", B},
    {TextId::ButtonPolarity, "POL", "反相", B},
    {TextId::ButtonBandBypass, "BY", "BY", B},
    {TextId::ButtonAllBypass, "ALLBYPASS", "ALLBYPASS", B},
    {TextId::ButtonPeq, "PEQ", "参量", B},
    {TextId::ButtonGeq, "GEQ", "图示", B},
    {TextId::ButtonCm, "Cm", "Cm", B},
    {TextId::ButtonMs, "Ms", "Ms", B},
    {TextId::ButtonInch, "Inch", "Inch", B},
    {TextId::ButtonOk, "OK", "确定", B},
    {TextId::ButtonCancel, "Cancel", "取消", B},
    {TextId::ButtonDefaultTypes, "Default", "默认", B},
    {TextId::ButtonEmptyTypes, "Empty", "清空", B},
    {TextId::ButtonClose, "Close", "关闭", B},
    {TextId::ButtonFactoryReset, "Factory Reset", "恢复出厂", B},
    {TextId::ButtonBrowse, "Browse", "浏览", B},
    {TextId::ButtonStartUpdate, "Update", "开始升级", B},
    {TextId::ButtonOpenFile, "Open File", "打开文件", B},
    {TextId::ButtonSaveFile, "Save File", "保存文件", B},
    {TextId::ButtonSingleProgram, "Program", "当前音效", B},
    {TextId::ButtonAllSlots, "All Slots", "全部音效", B},

    // Selector items
    {TextId::ItemSourceAnalog, "Analog", "模拟", B},
    {TextId::ItemSourceBluetooth, "Bluetooth", "蓝牙", B},
    {TextId::ItemSourceOptical, "Optical", "光纤", B},
    {TextId::ItemSourcePlayer, "Player", "播放器", B},
    {TextId::ItemGateOff, "OFF", "关闭", B},
    {TextId::ItemGateLevel1, "Level1", "等级1", B},
    {TextId::ItemGateLevel2, "Level2", "等级2", B},
    {TextId::ItemGateLevel3, "Level3", "等级3", B},
    {TextId::ItemGateLevel4, "Level4", "等级4", B},
    {TextId::ItemGateLevel5, "Level5", "等级5", B},
    {TextId::ItemGateLevel6, "Level6", "等级6", B},
    {TextId::ItemGateLevel7, "Level7", "等级7", B},
    {TextId::ItemGateLevel8, "Level8", "等级8", B},
    {TextId::ItemFamilyLinkwitzRiley, "Link_Ril", "宁克", B},
    {TextId::ItemFamilyBessel, "Bessel", "贝塞尔", B},
    {TextId::ItemFamilyButterworth, "Butter_W", "巴特沃斯", B},
    {TextId::ItemSlope12, "12dB/Oct", "12dB/Oct", B},
    {TextId::ItemSlope18, "18dB/Oct", "18dB/Oct", B},
    {TextId::ItemSlope24, "24dB/Oct", "24dB/Oct", B},
    {TextId::ItemSlope30, "30dB/Oct", "30dB/Oct", B},
    {TextId::ItemSlope36, "36dB/Oct", "36dB/Oct", B},
    {TextId::ItemSlope42, "42dB/Oct", "42dB/Oct", B},
    {TextId::ItemSlope48, "48dB/Oct", "48dB/Oct", B},
    {TextId::ItemSlopeOff, "OFF", "OFF", B},
    {TextId::ItemRelease2, "Atk × 2", "Atk × 2", B},
    {TextId::ItemRelease4, "Atk × 4", "Atk × 4", B},
    {TextId::ItemRelease6, "Atk × 6", "Atk × 6", B},
    {TextId::ItemRelease8, "Atk × 8", "Atk × 8", B},
    {TextId::ItemRelease16, "Atk × 16", "Atk × 16", B},
    {TextId::ItemRelease32, "Atk × 32", "Atk × 32", B},

    // Speaker types
    {TextId::SpeakerEmpty, "Empty", "空", B},
    {TextId::SpeakerFLTweeter, "FL-Tweeter", "前左高频", B},
    {TextId::SpeakerFLMidrange, "FL-Midrange", "前左中频", B},
    {TextId::SpeakerFLWoofer, "FL-Woofer", "前左低频", B},
    {TextId::SpeakerFLMidTweeter, "FL-M&T", "前左中高频", B},
    {TextId::SpeakerFLMidWoofer, "FL-M&WF", "前左中低频", B},
    {TextId::SpeakerFLFull, "FL-FB", "前左全频", B},
    {TextId::SpeakerFRTweeter, "FR-Tweeter", "前右高频", B},
    {TextId::SpeakerFRMidrange, "FR-Midrange", "前右中频", B},
    {TextId::SpeakerFRWoofer, "FR-Woofer", "前右低频", B},
    {TextId::SpeakerFRMidTweeter, "FR-M&T", "前右中高频", B},
    {TextId::SpeakerFRMidWoofer, "FR-M&WF", "前右中低频", B},
    {TextId::SpeakerFRFull, "FR-FB", "前右全频", B},
    {TextId::SpeakerRLTweeter, "RL-Tweeter", "后左高频", B},
    {TextId::SpeakerRLWoofer, "RL-Woofer", "后左低频", B},
    {TextId::SpeakerRLFull, "RL-FB", "后左全频", B},
    {TextId::SpeakerRRTweeter, "RR-Tweeter", "后右高频", B},
    {TextId::SpeakerRRWoofer, "RR-Woofer", "后右低频", B},
    {TextId::SpeakerRRFull, "RR-FB", "后右全频", B},
    {TextId::SpeakerCTweeter, "C-Tweeter", "中置高频", B},
    {TextId::SpeakerCWoofer, "C-Woofer", "中置低频", B},
    {TextId::SpeakerCFull, "C-FB", "中置全频", B},
    {TextId::SpeakerLSubwoofer, "L-Subwoofer", "左超低", B},
    {TextId::SpeakerRSubwoofer, "R-Subwoofer", "右超低", B},
    {TextId::SpeakerSubwoofer, "Subwoofer", "超低", B},

    // The window on the desktop
    {TextId::MenuScale, "Scale", "缩放", B},
    {TextId::MsgScaleNextStart, "The window is drawn at the new scale from the next start.",
     "新的缩放比例将在下次启动时生效。", B},
    {TextId::MsgSettingsNotSaved, "The settings could not be saved.", "无法保存设置。", B},
    {TextId::TipStripHeader,
     "Channel %1: select it; the EQ panel, the crossovers and the graph follow (key %1)",
     "通道 %1：选中它，均衡、分频和曲线随之切换（按键 %1）", B},
    {TextId::TipChannelGain, "Channel %1 gain, -60 to 0 dB", "通道 %1 增益，-60 至 0 dB", B},
    {TextId::TipChannelOn, "Channel %1 on or muted", "通道 %1 开启或静音", B},
    {TextId::TipPolarity, "Channel %1 polarity: normal or inverted", "通道 %1 相位：正相或反相", B},
    {TextId::TipSpeakerType, "Channel %1 speaker type: %2; click to choose another",
     "通道 %1 扬声器类型：%2；点击选择其他类型", B},
    {TextId::TipCurveToggle, "Channel %1: show its curve in the graph too",
     "通道 %1：在曲线图中同时显示其曲线", B},
    {TextId::TipMasterVolume, "Master volume, 0 to 60", "主音量，0 至 60", B},
    {TextId::TipMasterOn, "Master output on or muted", "总输出开启或静音", B},
    {TextId::TipSource, "Input source", "输入音源", B},
    {TextId::TipGate, "Noise gate level", "噪声门电平", B},
    {TextId::TipConnect, "Connect to the unit, or disconnect", "连接或断开设备", B},
    {TextId::TipSystemMenu, "System: firmware update, language, source volume, measurement, scale, about",
     "系统：固件更新、语言、音源音量、测量、缩放、关于", B},
    {TextId::TipFileMenu,
     "Sound effects in the unit and tuning files (Ctrl+O opens a file, Ctrl+S saves one)",
     "设备中的音效和调音文件（Ctrl+O 打开文件，Ctrl+S 保存文件）", B},
    {TextId::TipLayoutReset, "Reset the speaker layout of the car", "重置车内扬声器布局", B},
    {TextId::TipLink, "Link left and right channels: an edit on one changes both",
     "联调左右声道：修改一个即同时修改两个", B},
    {TextId::TipMixer, "Mixer: how much of each input reaches each output", "混音：各输入送到各输出的电平",
     B},
    {TextId::TipMinimise, "Minimise the window", "最小化窗口", B},
    {TextId::TipClose, "Close", "关闭", B},
    {TextId::TipEqReset, "Reset the current channel's EQ bands", "恢复当前通道的均衡初始值", B},
    {TextId::TipEqBypass, "Bypass every EQ band of the current channel", "旁通当前通道的全部均衡", B},
    {TextId::TipHighPassFrequency, "High-pass crossover frequency, 20 to 20000 Hz",
     "高通分频频率，20 至 20000 Hz", B},
    {TextId::TipLowPassFrequency, "Low-pass crossover frequency, 20 to 20000 Hz",
     "低通分频频率，20 至 20000 Hz", B},
    {TextId::TipHighPassType, "High-pass filter type: Linkwitz-Riley, Bessel or Butterworth",
     "高通滤波器类型：林克维茨-瑞利、贝塞尔或巴特沃斯", B},
    {TextId::TipLowPassType, "Low-pass filter type: Linkwitz-Riley, Bessel or Butterworth",
     "低通滤波器类型：林克维茨-瑞利、贝塞尔或巴特沃斯", B},
    {TextId::TipHighPassSlope, "High-pass slope, 12 to 48 dB/Oct or OFF", "高通斜率，12 至 48 dB/Oct 或关闭",
     B},
    {TextId::TipLowPassSlope, "Low-pass slope, 12 to 48 dB/Oct or OFF", "低通斜率，12 至 48 dB/Oct 或关闭",
     B},
    {TextId::TipPosition, "Channel %1, %2: click to select the channel", "通道 %1，%2：点击选中该通道", B},
    {TextId::TipPositionFree, "No channel at this position", "此位置没有通道", B},
    {TextId::TipDelay, "Delay of channel %1, in %2", "通道 %1 的延时，单位 %2", B},
    {TextId::TipUnitMs, "Show delays in milliseconds", "以毫秒显示延时", B},
    {TextId::TipUnitCm, "Show delays as distances in centimetres", "以厘米距离显示延时", B},
    {TextId::TipUnitInch, "Show delays as distances in inches", "以英寸距离显示延时", B},
    {TextId::TipGraph,
     "Response of the current channel: drag a handle to move a band (frequency and gain), its bandwidth or a "
     "crossover",
     "当前通道的频响：拖动手柄可移动频段（频率和增益）、带宽或分频点", B},
    {TextId::TipBandFrequency, "Band %1 frequency, Hz", "第 %1 段频率，Hz", B},
    {TextId::TipBandQ, "Band %1 Q (bandwidth)", "第 %1 段 Q 值（带宽）", B},
    {TextId::TipBandGain, "Band %1 gain, -20 to +20 dB", "第 %1 段增益，-20 至 +20 dB", B},
    {TextId::TipBandBypass, "Bypass band %1", "旁通第 %1 段", B},
    {TextId::TipEqMode, "Convert this channel's EQ between PEQ (parametric) and GEQ (graphic)",
     "在参量均衡与图示均衡之间转换本通道", B},
    {TextId::TipProgramName, "Name of the program in the unit", "设备中的程序名称", B},
    {TextId::TipFileTitle, "The tuning file last opened or saved", "最近打开或保存的调音文件", B},
    {TextId::TipMix, "Level of input %1 in output channel %2", "输入 %1 送到输出通道 %2 的电平", B},
    {TextId::TipLinkLeftToRight, "Link by copying the left channel's settings to the right one",
     "联调时将左声道的设置复制到右声道", B},
    {TextId::TipLinkRightToLeft, "Link by copying the right channel's settings to the left one",
     "联调时将右声道的设置复制到左声道", B},
    {TextId::TipLinkOk, "Link the pair, copying in the chosen direction", "按所选方向复制并联调这一对声道",
     B},
    {TextId::TipLinkCancel, "Leave the channels unlinked", "不联调这两个声道", B},
    {TextId::TipUpgradePath, "The firmware file (.mva) to send to the unit", "要发送到设备的固件文件（.mva）",
     B},
    {TextId::TipUpgradeChoose, "Choose the firmware file", "选择固件文件", B},
    {TextId::TipUpgradeStart, "Start the update; the unit restarts during it: keep it plugged in",
     "开始更新；更新期间设备会重启：请勿拔出", B},
    {TextId::TipUpgradeFactoryReset, "Put the unit's factory settings back", "将设备恢复为出厂设置", B},
    {TextId::TipUpgradeProgress, "Progress of the update", "更新进度", B},
    {TextId::TipSourceVolume, "Volume of the %1 source, 0 to 100", "%1 音源的音量，0 至 100", B},
    {TextId::TipSlotLoad, "Recall sound effect %1 from the unit; right-click for more",
     "从设备调用音效 %1；右键单击查看更多", B},
    {TextId::TipSlotOpenFile, "Open a tuning file (Ctrl+O)", "打开调音文件（Ctrl+O）", B},
    {TextId::TipSlotStore, "Store the current settings in the unit as sound effect %1",
     "将当前设置存入设备的音效 %1", B},
    {TextId::TipSlotSaveFile, "Save a tuning file of the kind chosen beside (Ctrl+S)",
     "保存为旁边所选类型的调音文件（Ctrl+S）", B},
    {TextId::TipSlotFileProgram, "File kind: the current program (.dsps)", "文件类型：当前程序（.dsps）", B},
    {TextId::TipSlotFileAllSlots, "File kind: all six sound effects with the system settings (.dspa)",
     "文件类型：全部六个音效及系统设置（.dspa）", B},
    {TextId::TipMeasurementLoad, "Load a measurement of this channel (frequency and level per line)",
     "载入本通道的测量数据（每行频率和电平）", B},
    {TextId::TipMeasurementClear, "Remove this channel's measurement", "移除本通道的测量数据", B},
    {TextId::TipMeasurementSmoothing, "Smoothing of the measurement's curve", "测量曲线的平滑程度", B},
    {TextId::TipFilterFormat, "Format of the filter files imported and exported",
     "导入和导出的滤波器文件格式", B},
    {TextId::TipImportFilters, "Import filters from a file into this channel's EQ bands",
     "从文件导入滤波器到本通道的均衡频段", B},
    {TextId::TipExportFilters, "Export this channel's EQ bands as a filter file",
     "将本通道的均衡频段导出为滤波器文件", B},
    {TextId::TipAutoEq, "Fit this channel's EQ so the measurement follows the target",
     "调整本通道的均衡，使测量曲线贴近目标", B},
    {TextId::TipShowMeasurement, "Show this channel's measurement in the graph",
     "在曲线图中显示本通道的测量曲线", B},
    {TextId::TipShowTarget, "Show the target curve in the graph", "在曲线图中显示目标曲线", B},
    {TextId::TipShowPredicted, "Show the measurement as the EQ would change it", "显示均衡调整后的预测曲线",
     B},
    {TextId::TipMeasurementTarget, "The curve the auto-EQ aims at", "自动均衡所追随的目标曲线", B},
    {TextId::MsgNoUserGuide,
     "The user guide was not found; it is README.md beside the program's documentation.",
     "未找到用户指南；它是程序文档中的 README.md。", B},

    // Default slot labels
    {TextId::Slot1, "Source1", "音效1", B},
    {TextId::Slot2, "Source2", "音效2", B},
    {TextId::Slot3, "Source3", "音效3", B},
    {TextId::Slot4, "Source4", "音效4", B},
    {TextId::Slot5, "Source5", "音效5", B},
    {TextId::Slot6, "Source6", "音效6", B},

    // Measurement overlays, filter import and export, auto-EQ
    {TextId::MenuMeasurement, "Measurement...", "测量...", B},
    {TextId::TitleMeasurement, "Measurement and target", "测量与目标", B},
    {TextId::TitleAutoEq, "Auto-EQ", "自动均衡", B},
    {TextId::LabelOverlayMeasurement, "Measurement", "测量", B},
    {TextId::LabelOverlayTarget, "Target", "目标", B},
    {TextId::LabelOverlayPredicted, "Predicted", "预测", B},
    {TextId::LabelMeasureChannel, "Channel", "通道", B},
    {TextId::LabelMeasureNone, "(none)", "(无)", B},
    {TextId::LabelMeasureShow, "Show", "显示", B},
    {TextId::LabelMeasureSmoothing, "Smoothing", "平滑", B},
    {TextId::LabelMeasureRange, "Correction range (Hz)", "校正范围 (Hz)", B},
    {TextId::LabelMeasureMaxBoost, "Maximum boost (dB)", "最大提升 (dB)", B},
    {TextId::LabelMeasureBands, "Bands to use", "使用频段数", B},
    {TextId::LabelMeasureKeep, "Start from the current bands", "从当前频段开始", B},
    {TextId::LabelMeasureFormat, "Filter text format", "滤波器文本格式", B},
    {TextId::ItemTargetFlat, "Flat", "平直", B},
    {TextId::ItemTargetCar, "Car curve", "汽车曲线", B},
    {TextId::ItemTargetFile, "From a file", "来自文件", B},
    {TextId::ItemSmoothingNone, "None", "不平滑", B},
    {TextId::ItemSmoothingThird, "1/3 octave", "1/3 倍频程", B},
    {TextId::ItemSmoothingSixth, "1/6 octave", "1/6 倍频程", B},
    {TextId::ItemSmoothingTwelfth, "1/12 octave", "1/12 倍频程", B},
    {TextId::ButtonMeasureLoad, "Load...", "载入...", B},
    {TextId::ButtonMeasureClear, "Clear", "清除", B},
    {TextId::ButtonImportFilters, "Import filters...", "导入滤波器...", B},
    {TextId::ButtonExportFilters, "Export filters...", "导出滤波器...", B},
    {TextId::ButtonAutoEq, "Auto-EQ...", "自动均衡...", B},
    {TextId::ButtonFit, "Fit", "拟合", B},
    {TextId::ButtonApply, "Apply", "应用", B},
    {TextId::StatusBeforeAfter,
     "Before: %1 dB RMS, %2 dB at worst\nAfter: %3 dB RMS, %4 dB at worst, %5 bands",
     "之前: 均方根 %1 dB, 最大 %2 dB\n之后: 均方根 %3 dB, 最大 %4 dB, %5 个频段", B},
    {TextId::StatusImported, "%1 filters imported into channel %2; the other bands are flat.",
     "已将 %1 个滤波器导入通道 %2; 其余频段为平直。", B},
    {TextId::MsgNeedMeasurement, "Load a measurement first.", "请先载入测量数据。", B},
}};

// One row per TextList, in that enumeration's order, so a list is looked up by casting it to an
// index. CrossoverSlope and EqPanelSlope both start at ItemSlope12 and differ only in count, 8
// against 7, so only the first reaches ItemSlopeOff. SourceVolume runs 5 ids from
// LabelSourcePlayer to LabelSourceBluetooth.
struct ListSpan {
    // Id of the list's item 0; item i is this id plus i.
    TextId first;
    // Number of consecutive ids in the list. For example, 25 for SpeakerType covers SpeakerEmpty
    // through SpeakerSubwoofer, codes 0..24.
    int count;
};

// Every list is a run of consecutive ids.
constexpr std::array<ListSpan, static_cast<int>(TextList::Count)> kLists = {{
    {TextId::ItemSourceAnalog, 4},
    {TextId::ItemGateOff, 9},
    {TextId::ItemFamilyLinkwitzRiley, 3},
    {TextId::ItemSlope12, 8},
    {TextId::ItemSlope12, 7},
    {TextId::ItemRelease2, 6},
    {TextId::SpeakerEmpty, 25},
    {TextId::Slot1, 6},
    {TextId::MenuFirmwareUpdate, 4},
    {TextId::MenuFileOpen, 2},
    {TextId::MenuSlotLoad, 3},
    {TextId::LabelSourcePlayer, 5},
    {TextId::LabelMixerInput1, 4},
    {TextId::LabelMixerCh1, 7},
}};

// Rejects TextId::None (-1) and any cast value at or past kTextCount, so neither can index
// kEntries.
bool Valid(TextId id) {
    const int i = static_cast<int>(id);
    return i >= 0 && i < kTextCount;
}

// Rejects TextList::Count and any other out-of-range cast before it can index kLists.
bool ValidList(TextList list) {
    const int i = static_cast<int>(list);
    return i >= 0 && i < static_cast<int>(TextList::Count);
}

}  // namespace

// Returns an empty QString for an invalid id, including TextId::None. That is also what Item's
// failures lead to when chained through here.
QString TextTable::Text(TextId id, int language) {
    if (!Valid(id)) {
        return {};
    }
    // The row is found by position only; the row's own id field is not compared here. A row out of
    // order would silently return another id's text.
    const TextEntry& e = kEntries[static_cast<std::size_t>(id)];
    // Only language == kLangChinese selects the Chinese column; any other value, known or not,
    // gets English. The bytes are decoded as UTF-8. Placeholders such as %1 and %2 come back
    // unfilled, since no substitution happens here.
    return QString::fromUtf8(language == kLangChinese ? e.chinese : e.english);
}

// Tells whether the interface in this language shows the text at all. For example,
// MsgUnableToConnect gives true for kLangEnglish and false for kLangChinese, and
// StatusControllerTransfer gives the reverse. An invalid id gives false.
bool TextTable::IsShown(TextId id, int language) {
    if (!Valid(id)) {
        return false;
    }
    switch (kEntries[static_cast<std::size_t>(id)].shown) {
        case TextShown::EnglishOnly:
            // EnglishOnly is tested as "not Chinese", so any language value other than
            // kLangChinese counts as English, as in Text.
            return language != kLangChinese;
        case TextShown::ChineseOnly:
            return language == kLangChinese;
        case TextShown::Both:
            break;
    }
    // Both, and any flag value outside the three enumerators, end here as shown.
    return true;
}

// An invalid list gives 0, so Items returns an empty list and Item rejects every index for it.
int TextTable::ItemCount(TextList list) {
    return ValidList(list) ? kLists[static_cast<std::size_t>(list)].count : 0;
}

// Example: Item(CrossoverSlope, 7) is ItemSlope12 + 7, which is ItemSlopeOff. Item(EqPanelSlope,
// 7) is TextId::None because that list holds only 7 items. Item(NoiseGate, 3) is ItemGateLevel3,
// three past ItemGateOff.
TextId TextTable::Item(TextList list, int index) {
    // The bounds check goes through ItemCount, so an invalid list fails here as well. kLists is
    // never indexed with a bad list.
    if (index < 0 || index >= ItemCount(list)) {
        return TextId::None;
    }
    // The result is correct only because each list's ids are contiguous in TextId. Inserting an id
    // inside a run shifts every later item of that list.
    return static_cast<TextId>(static_cast<int>(kLists[static_cast<std::size_t>(list)].first) + index);
}

// Returns the list's texts in item order, ready for a selector or menu. For NoiseGate in English
// that is 9 strings: "OFF", then "Level1" through "Level8".
QStringList TextTable::Items(TextList list, int language) {
    QStringList items;
    // ItemCount bounds the loop, so each Item call here is valid and never yields TextId::None.
    for (int i = 0; i < ItemCount(list); ++i) {
        items << Text(Item(list, i), language);
    }
    return items;
}

// code is a speaker-type code, 0..24, used directly as an index into SpeakerType. Code 0 gives
// "Empty" in English; 25 or -1 becomes TextId::None, so the result is an empty string.
QString TextTable::SpeakerTypeName(int code, int language) {
    return Text(Item(TextList::SpeakerType, code), language);
}

// slot counts from 1, so 1 is index 0. SlotDefaultLabel(3, English) gives "Source3", while 0 or 7
// falls outside the six-item list and gives an empty string.
QString TextTable::SlotDefaultLabel(int slot, int language) {
    return Text(Item(TextList::SlotDefault, slot - 1), language);
}

// The span covers every row, in TextId order, with read-only access. kEntries is a namespace-scope
// constant with static storage, so the span stays valid for the whole run of the program.
std::span<const TextEntry> TextTable::Entries() {
    return kEntries;
}
