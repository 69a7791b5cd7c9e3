/*
 * Tests of the two-language text table. Every id must have a row in the enumeration's order with
 * text in both languages, and be shown in at least one. Chosen ids must give their exact words,
 * and notices that exist in one language must be shown only there. Each list must have its item
 * count, its items in order, and no item outside its bounds. Indexed lookups must give empty text
 * outside their lists.
 */
#include <gtest/gtest.h>

#include "skin/TextTable.h"

namespace {

TEST(TextTable, EveryIdHasBothLanguagesInItsOwnRow) {
    const auto entries = TextTable::Entries();
    // One row per enumerator: a missing or extra row fails here, before the per-id checks could
    // index past the end.
    ASSERT_EQ(static_cast<int>(entries.size()), kTextCount);
    for (int i = 0; i < kTextCount; ++i) {
        const TextId id = static_cast<TextId>(i);
        // Failures inside the loop report the index of the id being checked.
        SCOPED_TRACE(i);
        // Row i must carry id i, so a row inserted in the wrong place is caught even when the
        // count still matches.
        EXPECT_EQ(entries[static_cast<std::size_t>(i)].id, id) << "rows out of the enumeration's order";
        // Each text must be present in both languages, even where it is only shown in one.
        EXPECT_FALSE(TextTable::Text(id, kLangEnglish).isEmpty());
        EXPECT_FALSE(TextTable::Text(id, kLangChinese).isEmpty());
        // A text may be hidden in one language but never in both.
        EXPECT_TRUE(TextTable::IsShown(id, kLangEnglish) || TextTable::IsShown(id, kLangChinese));
    }
}

// An id with the exact words expected in each language, written as UTF-8 literals.
struct KeyText {
    TextId id;
    const char* english;
    const char* chinese;
};

// The words the program's users and scripts know; a typo here is a visible fault.
const KeyText kKeyTexts[] = {
    {TextId::MsgUnableToConnect, "unable to connect", "unable to connect"},
    {TextId::MsgFirmwareOld, "Please Update the Firmware!", "数据回传错误!"},
    {TextId::MsgEqResetQuestion, "Whether the reset all EQ?", "是否恢复所有EQ的初始值"},
    {TextId::MsgPeqToGeqQuestion, "Whether the PEQMode convert to GEQMode?",
     "是否把参量均衡模式转换为图示均衡模式?"},
    {TextId::MsgNoLinkPair, "无通道可以联调", "无通道可以联调"},
    {TextId::MsgNameAllSpaces, "The name can not be all spaces!", "组名不能全为空格!"},
    {TextId::MsgDeleteSlotQuestion, "Are you delete this Source Data?", "是否删除本组音效数据?"},
    {TextId::MsgFileError, "error for file!", "文件错误!"},
    {TextId::MsgReadAllFileError, "Read all MusicFile Error", "读所有音乐文件错误!"},
    {TextId::MsgSaveProgramFileError, "Save MusicFile Error!", "保存音乐文件错误!"},
    {TextId::MsgSaveAllFileError, "save File Error!", "保存文件错误!"},
    {TextId::MsgHexFileError, "Hex File error!", "固件文件错误!"},
    {TextId::MsgUpgradeFileType, "升级文件类型错误！", "升级文件类型错误！"},
    {TextId::MsgDontCloseUpdate, "Don't close up the update!", "更新中 请勿关闭!"},
    {TextId::MsgUpdateDone, "Update successfully!", "固件更新完成!"},
    {TextId::MsgFactoryResetQuestion,
     "After restoring the factory settings, all your data will be lost. This process is not recoverable!  "
     "Choose 'YES' to clear the data, and choose 'NO' to do nothing.",
     "恢复出厂设置后，您的数据会全部丢失，这个过程是不可恢复的！ 选择'是'则清除数据，选择'否'则不进行操作"},
    {TextId::MsgControllerWarning,
     "          手控器升级之前请断开蓝牙、退出U盘，\n    并且升级过程中请勿触碰任何设备防止断电！！！",
     "          手控器升级之前请断开蓝牙、退出U盘，\n    并且升级过程中请勿触碰任何设备防止断电！！！"},
    {TextId::MsgDeviceNotConnected, "The device is not connected", "设备未连接"},
    {TextId::MsgDataErr, "Data err", "数据错误"},
    {TextId::TitleTransfer, "Data transmissionning", "数据传输中"},
    {TextId::TitleUpgrade, "Device Firmware Update", "设备固件更新"},
    {TextId::TitleNameDialog, "请输入音效名", "请输入音效名"},
    {TextId::TitleLinkRear, "Grouping of Rear channel", "声场联调"},
    {TextId::MenuLanguage, "Chinese", "英文"},
    {TextId::MenuSourceVolume, "SourceVolume", "音源音量"},
    {TextId::MenuFileOpen, "Open", "音效调用"},
    {TextId::MenuMidrangeWoofer, "Midrange Woofer", "Midrange Woofer"},
    {TextId::StatusSearching, "Search for upgraded devices", "搜索待升级设备"},
    {TextId::StatusProgramming, "Programming......", "数据传输"},
    {TextId::StatusControllerProgramming, "Programming......", "DSP更新开始"},
    {TextId::StatusControllerDone, "DSP end of the update!", "DSP更新完成!"},
    {TextId::LabelChannelTypeQuestion, "Clear all channel types?", "是否清除通道类型?"},
    {TextId::LabelSourceRca, "RCA", "低电平"},
    {TextId::LabelDeviceVersion, "Device Version:ZT350-DSP-PC-V1.0.5", "Device Version:ZT350-DSP-PC-V1.0.5"},
    {TextId::LabelNameOk, "确定", "确定"},
    {TextId::ItemFamilyButterworth, "Butter_W", "巴特沃斯"},
    {TextId::ItemRelease16, "Atk × 16", "Atk × 16"},
    {TextId::SpeakerFLMidWoofer, "FL-M&WF", "前左中低频"},
    {TextId::SpeakerRSubwoofer, "R-Subwoofer", "右超低"},
    {TextId::Slot3, "Source3", "音效3"},
};

// The literals are UTF-8 bytes, so they are turned into QString with fromUtf8 before comparing; a
// plain conversion could read them in another encoding.
TEST(TextTable, KeyTextsHaveTheirExactWords) {
    for (const KeyText& k : kKeyTexts) {
        SCOPED_TRACE(k.english);
        EXPECT_EQ(TextTable::Text(k.id, kLangEnglish), QString::fromUtf8(k.english));
        EXPECT_EQ(TextTable::Text(k.id, kLangChinese), QString::fromUtf8(k.chinese));
    }
}

TEST(TextTable, OneLanguageNoticesAreShownOnlyWhereTheyExist) {
    // The connection failure is an English-interface notice; the Chinese interface stays silent.
    EXPECT_TRUE(TextTable::IsShown(TextId::MsgUnableToConnect, kLangEnglish));
    // Present but hidden: the earlier test shows this id still has Chinese text, yet it must not
    // be shown there.
    EXPECT_FALSE(TextTable::IsShown(TextId::MsgUnableToConnect, kLangChinese));
    // Controller step 0xE1 changes the status line of the Chinese interface only.
    EXPECT_FALSE(TextTable::IsShown(TextId::StatusControllerTransfer, kLangEnglish));
    EXPECT_TRUE(TextTable::IsShown(TextId::StatusControllerTransfer, kLangChinese));
    // The no-pair notice is Chinese in both interfaces, and shown in both.
    EXPECT_TRUE(TextTable::IsShown(TextId::MsgNoLinkPair, kLangEnglish));
    EXPECT_TRUE(TextTable::IsShown(TextId::MsgNoLinkPair, kLangChinese));
    // The None id is not shown, not even in English.
    EXPECT_FALSE(TextTable::IsShown(TextId::None, kLangEnglish));
}

// A list with its expected item count and one expected item at index, in each language.
struct ListCase {
    TextList list;
    int count;
    int index;
    const char* english;
    const char* chinese;
};

// Each case checks the count two ways, the item at one index in both languages, and the bounds on
// each side.
TEST(TextTable, ListsHoldTheirItemsInOrder) {
    const ListCase cases[] = {
        {TextList::InputSource, 4, 0, "Analog", "模拟"},
        {TextList::InputSource, 4, 3, "Player", "播放器"},
        {TextList::NoiseGate, 9, 0, "OFF", "关闭"},
        {TextList::NoiseGate, 9, 8, "Level8", "等级8"},
        {TextList::CrossoverType, 3, 0, "Link_Ril", "宁克"},
        {TextList::CrossoverSlope, 8, 0, "12dB/Oct", "12dB/Oct"},
        {TextList::CrossoverSlope, 8, 5, "42dB/Oct", "42dB/Oct"},
        {TextList::CrossoverSlope, 8, 7, "OFF", "OFF"},
        {TextList::EqPanelSlope, 7, 6, "48dB/Oct", "48dB/Oct"},
        {TextList::LimiterRelease, 6, 5, "Atk × 32", "Atk × 32"},
        {TextList::SpeakerType, 25, 0, "Empty", "空"},
        {TextList::SpeakerType, 25, 24, "Subwoofer", "超低"},
        {TextList::SlotDefault, 6, 5, "Source6", "音效6"},
        {TextList::SystemMenu, 4, 0, "Firmware Update", "固件更新"},
        {TextList::SystemMenu, 4, 3, "About", "关于"},
        {TextList::FileMenu, 2, 1, "Save", "音效保存"},
        {TextList::SlotMenu, 3, 2, "Delete", "删除"},
        {TextList::SourceVolume, 5, 3, "High level", "高电平"},
        {TextList::MixerColumn, 7, 6, "CH7/8", "CH7/8"},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.english);
        // ItemCount and the size of Items must agree.
        EXPECT_EQ(TextTable::ItemCount(c.list), c.count);
        EXPECT_EQ(TextTable::Items(c.list, kLangEnglish).size(), c.count);
        EXPECT_EQ(TextTable::Items(c.list, kLangEnglish).at(c.index), QString::fromUtf8(c.english));
        EXPECT_EQ(TextTable::Items(c.list, kLangChinese).at(c.index), QString::fromUtf8(c.chinese));
        // One past the last index (count) and -1 are both outside the list and give None, not a
        // neighbouring item.
        EXPECT_EQ(TextTable::Item(c.list, c.count), TextId::None);
        EXPECT_EQ(TextTable::Item(c.list, -1), TextId::None);
    }
}

// Speaker types run from 0 to 24, so 25 and -1 give empty text. Slot labels start at 1: label 1 is
// "Source1", and list index 5 is "Source6", so label n is list item n-1; 0 and 7 are outside and
// give empty text.
TEST(TextTable, IndexedLookupsStayInsideTheirLists) {
    EXPECT_EQ(TextTable::SpeakerTypeName(4, kLangEnglish), "FL-M&T");
    EXPECT_EQ(TextTable::SpeakerTypeName(4, kLangChinese), QString::fromUtf8("前左中高频"));
    EXPECT_TRUE(TextTable::SpeakerTypeName(25, kLangEnglish).isEmpty());
    EXPECT_TRUE(TextTable::SpeakerTypeName(-1, kLangEnglish).isEmpty());
    EXPECT_EQ(TextTable::SlotDefaultLabel(1, kLangEnglish), "Source1");
    EXPECT_TRUE(TextTable::SlotDefaultLabel(0, kLangEnglish).isEmpty());
    EXPECT_TRUE(TextTable::SlotDefaultLabel(7, kLangChinese).isEmpty());
    // Count is one past the last id and has no text.
    EXPECT_TRUE(TextTable::Text(TextId::Count, kLangEnglish).isEmpty());
}

}  // namespace
