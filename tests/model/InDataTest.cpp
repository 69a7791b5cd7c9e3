/*
 * Tests the input-channel models, a microphone and a music input each taken as the first entry of
 * its route, and the effect block, against their fixed-size byte blocks. Write methods fill the
 * block at fixed offsets and return the item number and bytes of the part written, ApplyImage
 * reads a block back, and the tests compare bytes, round-trip values and check that pending flags
 * rise only after GoOnline. Blocks are often filled with 0xEE first, so a byte a writer leaves
 * alone stays 0xEE.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "model/BlockLayout.h"
#include "model/DataDefine.h"
#include "model/Effect_Data.h"
#include "model/KTV_MicRoute.h"
#include "model/KTV_MusicRoute.h"
#include "model/ModelState.h"

namespace {
using InBlockBytes = std::array<std::uint8_t, InBlock::kSize>;
using EffectBytes = std::array<std::uint8_t, EffectBlock::kSize>;
}  // namespace

class InDataTest : public ModelStateTest {
protected:
    // Each route holds one channel, as the Defaults test asserts, and Mic and Music return that
    // channel by reference so edits reach the route.
    CKTV_MicRoute mics;
    CKTV_MusicRoute musics;
    CMIC_InData& Mic() { return mics.GetAt(0); }
    CMusic_InData& Music() { return musics.GetAt(0); }
    InBlockBytes block{};
};

TEST_F(InDataTest, Defaults) {
    ASSERT_EQ(mics.GetSize(), 1);
    ASSERT_EQ(musics.GetSize(), 1);
    EXPECT_EQ(Mic().GetName(), "Mic 1");
    EXPECT_EQ(Mic().GetChannel(), 0);
    EXPECT_EQ(Mic().GetBlockType(), 1);
    EXPECT_EQ(Mic().GetOn(), 1);
    EXPECT_EQ(Mic().GetGain(), 40);
    EXPECT_EQ(Mic().GetSwitch(), 1);
    EXPECT_EQ(Mic().GetLevel(), 0);
    EXPECT_EQ(Mic().GetColor(), MakeColorRef(255, 128, 51));
    EXPECT_EQ(Music().GetName(), "Music 1");
    EXPECT_EQ(Music().GetChannel(), 2);
    EXPECT_EQ(Music().GetBlockType(), 2);
    EXPECT_EQ(Music().GetOn(), 0);
    EXPECT_EQ(Music().GetGain(), 60);
    EXPECT_EQ(Music().GetArgb(), MakeArgb(255, 54, 121, 237));
    // Both input kinds share these defaults through the CKTV_InData base: gate 40, limit threshold
    // 500 and an EQ of 11 bands.
    for (CKTV_InData* in : {static_cast<CKTV_InData*>(&Mic()), static_cast<CKTV_InData*>(&Music())}) {
        EXPECT_EQ(in->GetGate(), 40);
        EXPECT_EQ(in->GetLimitThreshold(), 500);
        EXPECT_EQ(in->GetEQ().GetCount(), 11);
    }
}

TEST_F(InDataTest, MusicSettersRaiseBasicAndGateOnlyWhileOnline) {
    Music().SetOn(1);
    // Offline the setters change values but raise no pending flag.
    Music().SetGate(0);
    EXPECT_EQ(Music().GetOn(), 1);
    EXPECT_EQ(Music().GetGate(), 0);
    EXPECT_EQ(Music().GetBasicPending(), 0);
    EXPECT_EQ(Music().GetGatePending(), 0);

    GoOnline();
    Music().SetOn(0);
    Music().SetGate(50);
    EXPECT_EQ(Music().GetBasicPending(), 1);
    EXPECT_EQ(Music().GetGatePending(), 1);
    // TakeBasicPending returns the flag and clears it in one call.
    EXPECT_EQ(Music().TakeBasicPending(), 1);
    EXPECT_EQ(Music().GetBasicPending(), 0);
    Music().SetName("Aux");
    Music().SetLimitA(3);
    // ClearPending(0) clears the gate flag together with the name and limit flags raised just
    // before.
    Music().ClearPending(0);
    EXPECT_EQ(Music().GetGatePending(), 0);
    EXPECT_EQ(Music().GetNamePending(), 0);
    EXPECT_EQ(Music().GetLimitPending(), 0);
}

TEST_F(InDataTest, MicWithGainWordZeroIsOffAndWritesZero) {
    // Writing the defaults first gives a full block, so after PutWord only the gain word differs.
    Mic().WriteAll(block);
    PutWord(block, InBlock::kGain, 0);
    Mic().ApplyImage(block);
    EXPECT_EQ(Mic().GetGainOff(), 1);
    EXPECT_EQ(Mic().GetGain(), 0);
    InBlockBytes out{};
    // Filling with 0xEE shows the 0 gain word is really written rather than left from a zeroed
    // array.
    out.fill(0xEE);
    Mic().WriteAll(out);
    EXPECT_EQ(GetWord(out, InBlock::kGain), 0);
}

TEST_F(InDataTest, BlockMappingPutsEveryFieldInItsByte) {
    CMIC_InData& mic = Mic();
    mic.SetLevel(7);
    mic.SetPhase(1);
    mic.SetSwitch(2);
    mic.SetOn(1);
    mic.SetDelay(0x0102);
    mic.SetGain(75);
    mic.SetGate(66);
    mic.SetLimitThreshold(0x0203);
    mic.SetLimitA(0xA1);
    mic.SetLimitB(0xB2);
    mic.GetHighPass().SetFrequency(90, false);
    mic.GetLowPass().SetFrequency(9000, false);
    mic.GetLowPass().SetSlope(1, false);
    block.fill(0xEE);

    BlockItem item = mic.WriteBasic(block);
    EXPECT_EQ(item.item, 9);
    // Item 9 holds the setters' values in order: level 7, phase 1, switch 2, on 1, delay 0x0102 as
    // low byte 0x02 then high byte 0x01, and gain 75 as the word 75, 0.
    EXPECT_EQ(std::vector<std::uint8_t>(item.bytes.begin(), item.bytes.end()),
              (std::vector<std::uint8_t>{7, 1, 2, 1, 0x02, 0x01, 75, 0}));
    item = mic.WriteCrossover(block);
    EXPECT_EQ(item.item, 10);
    // The 90 Hz high pass shows as 90, 0, and the 9000 Hz low pass as 0x28, 0x23, the low and high
    // bytes of 0x2328 = 9000.
    EXPECT_EQ(std::vector<std::uint8_t>(item.bytes.begin(), item.bytes.end()),
              (std::vector<std::uint8_t>{90, 0, 2, 0, 0x28, 0x23, 2, 1}));
    item = mic.WriteGate(block);
    EXPECT_EQ(item.item, 11);
    // The gate is a single byte at 88; byte 89 keeps its 0xEE.
    EXPECT_EQ(block[88], 66);
    EXPECT_EQ(block[89], 0xEE);
    item = mic.WriteLimiter(block);
    EXPECT_EQ(item.item, 12);
    EXPECT_EQ(std::vector<std::uint8_t>(item.bytes.begin(), item.bytes.end()),
              (std::vector<std::uint8_t>{0x03, 0x02, 0xA1, 0xB2, 0xEE, 0xEE, 0xEE, 0xEE}));
    item = mic.WriteName(block);
    EXPECT_EQ(item.item, 13);
    EXPECT_EQ(std::vector<std::uint8_t>(item.bytes.begin(), item.bytes.end()),
              (std::vector<std::uint8_t>{'M', 'i', 'c', ' ', '1', 0, 0, 0}));
    item = mic.WriteBand(block, 8, 8);
    EXPECT_EQ(item.item, 8);
    // Band 8's default frequency 10000 lands as a word at byte 64 and its high-shelf kind at byte
    // 71.
    EXPECT_EQ(GetWord(block, 64), 10000);
    EXPECT_EQ(block[71], kKindHighShelf);
}

TEST_F(InDataTest, MusicLeavesTheMicrophoneOnlyBytesAlone) {
    block.fill(0xEE);
    Music().SetPhase(1);
    Music().WriteBasic(block);
    // The level and switch bytes belong to the microphone only, so the music writer leaves them at
    // 0xEE while phase, on and gain are written.
    EXPECT_EQ(block[InBlock::kLevel], 0xEE);
    EXPECT_EQ(block[InBlock::kSwitch], 0xEE);
    EXPECT_EQ(block[InBlock::kPhase], 1);
    EXPECT_EQ(block[InBlock::kOn], 0);
    EXPECT_EQ(GetWord(block, InBlock::kGain), 60);
}

TEST_F(InDataTest, LongMusicNameIsCutToSevenCharacters) {
    Music().SetName("Music Box");
    Music().WriteAll(block);
    // "Music Box" keeps its first seven characters at bytes 104 to 110, byte 111 holds a zero, and
    // no notice is posted about the cut.
    EXPECT_EQ(std::string(block.begin() + 104, block.begin() + 111), "Music B");
    EXPECT_EQ(block[111], 0);
    EXPECT_TRUE(notices.empty());
}

TEST_F(InDataTest, InputBlockRoundTrip) {
    CMIC_InData& mic = Mic();
    mic.SetName("Vox");
    mic.SetLevel(3);
    mic.SetGain(90);
    mic.SetDelay(200);
    mic.SetGate(0);
    mic.SetLimitThreshold(420);
    mic.SetLimitB(9);
    // Each of the nine bands gets its own frequency, gain and bandwidth, so a swapped or dropped
    // band fails the comparison below.
    for (int i = 0; i < 9; ++i) {
        mic.GetBand(i).SetFrequency(50 + 1000 * i, false);
        mic.GetBand(i).SetGainCode(100 + 20 * i);
        mic.GetBand(i).SetBandwidthCode(10 + i);
    }
    mic.GetHighPass().SetFrequency(60, false);
    mic.GetHighPass().SetSlope(1, false);
    mic.WriteAll(block);

    // Reading into a separate route means every value below must come from the block, not from the
    // microphone that wrote it.
    CKTV_MicRoute other;
    CMIC_InData& copy = other.GetAt(0);
    copy.ApplyImage(block);
    EXPECT_EQ(copy.GetName(), "Vox");
    EXPECT_EQ(copy.GetLevel(), 3);
    EXPECT_EQ(copy.GetGain(), 90);
    EXPECT_EQ(copy.GetDelay(), 200);
    EXPECT_EQ(copy.GetGate(), 0);
    EXPECT_EQ(copy.GetLimitThreshold(), 420);
    EXPECT_EQ(copy.GetLimitB(), 9);
    EXPECT_EQ(copy.GetHighPass().GetFrequency(), 60);
    EXPECT_EQ(copy.GetHighPass().GetSlope(), 1);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(copy.GetBand(i).GetFrequency(), 50 + 1000 * i);
        EXPECT_EQ(copy.GetBand(i).GetGainCode(), 100 + 20 * i);
        EXPECT_EQ(copy.GetBand(i).GetBandwidthCode(), 10 + i);
    }
    InBlockBytes again{};
    copy.WriteAll(again);
    // Writing the copy gives a byte-identical block, so every field is read and written at the
    // same place.
    EXPECT_EQ(again, block);
}

TEST_F(InDataTest, MusicGainOffFollowsTheLoadedGain) {
    Music().SetGain(0);
    Music().WriteAll(block);
    PutWord(block, InBlock::kGain, 50);
    Music().ApplyImage(block);
    // The loaded gain of 50 replaces the 0 set earlier, and writing it back gives 50, so a zero
    // set before loading does not keep the gain off.
    EXPECT_EQ(Music().GetGain(), 50);
    InBlockBytes out{};
    Music().WriteBasic(out);
    EXPECT_EQ(GetWord(out, InBlock::kGain), 50);
}

class EffectTest : public ModelStateTest {
protected:
    CEffect_Data effect;
    EffectBytes block{};
};

TEST_F(EffectTest, DefaultsLandInTheirBytes) {
    effect.WriteAll(block);
    // Each pair is a byte offset and its default value in the effect block.
    const std::array<std::pair<int, int>, 11> expected = {{{128, 20},
                                                           {129, 84},
                                                           {131, 68},
                                                           {134, 0},
                                                           {130, 50},
                                                           {140, 50},
                                                           {136, 18},
                                                           {137, 50},
                                                           {138, 0},
                                                           {139, 40},
                                                           {143, 0}}};
    for (const auto& [offset, value] : expected) {
        EXPECT_EQ(block[static_cast<std::size_t>(offset)], value) << offset;
    }
    EXPECT_EQ(std::string(block.begin() + 144, block.begin() + 150), "Effect");
    EXPECT_EQ(GetWord(block, 0), 100);
    EXPECT_EQ(GetWord(block, 8), 1000);
    EXPECT_EQ(GetWord(block, 16), 10000);
    EXPECT_EQ(GetWord(block, 120), 20);
    EXPECT_EQ(GetWord(block, 124), 20000);
    EXPECT_EQ(effect.GetItem(0), 11);
    // The high pass of the effect comes with range class 6.
    EXPECT_EQ(effect.GetHighPass().GetRangeClass(), 6);
}

TEST_F(EffectTest, ApplyImageRoundTripAndNameOfSevenCharacters) {
    effect.SetParam(0, 99);
    effect.SetParam(10, 7);
    effect.GetBand(1).SetGainCode(260);
    effect.GetBand(2).SetFrequency(4000, false);
    effect.GetLowPass().SetFrequency(12000, false);
    effect.WriteAll(block);
    const char name[] = {' ', 'H', 'a', 'l', 'l', 'A', 'B', 'C'};
    // The name bytes 144 to 151 hold a leading space and seven letters.
    std::copy(std::begin(name), std::end(name), block.begin() + 144);

    CEffect_Data copy;
    GoOnline();
    copy.ApplyImage(block);
    // Reading takes bytes 144 to 150, " HallAB", and drops the leading space; the C at byte 151 is
    // not read.
    EXPECT_EQ(copy.GetName(), "HallAB");
    EXPECT_EQ(copy.GetParam(0), 99);
    EXPECT_EQ(copy.GetParam(10), 7);
    EXPECT_EQ(copy.GetBand(1).GetGainCode(), 260);
    EXPECT_EQ(copy.GetBand(2).GetFrequency(), 4000);
    // Even online, applying an image puts the sent frequency at 12000 at once and raises no
    // pending flag.
    EXPECT_EQ(copy.GetLowPass().GetSentFrequency(), 12000);
    EXPECT_EQ(copy.GetPending(), 0);
    EffectBytes again{};
    copy.WriteAll(again);
    EXPECT_EQ(std::string(again.begin() + 144, again.begin() + 150), "HallAB");
    EXPECT_EQ(again[150], 0);
    // The first 144 bytes match the source, and the name is rewritten from byte 144 with a zero at
    // 150.
    EXPECT_TRUE(std::equal(again.begin(), again.begin() + 144, block.begin()));
}

TEST_F(EffectTest, SettersRaiseTheFlagOnlyOnline) {
    // Offline SetParam raises nothing; online SetName raises the flag and ClearPending(0) clears
    // it.
    effect.SetParam(3, 1);
    EXPECT_EQ(effect.GetPending(), 0);
    GoOnline();
    effect.SetName("Room");
    EXPECT_EQ(effect.GetPending(), 1);
    effect.ClearPending(0);
    EXPECT_EQ(effect.GetPending(), 0);
}
