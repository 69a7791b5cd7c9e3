// A tuning file's values against the ranges the unit holds, before anything is sent.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "model/BlockLayout.h"
#include "model/DeviceImage.h"
#include "model/TuningFileCheck.h"
#include "model/ValueRanges.h"
#include "model/ZT350Doc.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The start-up image as a program file: the unit's factory tuning.
Bytes FactoryProgramFile() {
    // Built from a fresh image after InitImage, not from the shared TheDeviceImage, so the file
    // does not depend on what other tests edited.
    auto image = std::make_unique<CDeviceImage>();
    image->InitImage();
    return CZT350Doc::ProgramFileOf(image->Live());
}

// An all-slots file holding that image in the live place and in every slot.
Bytes FactoryAllSlotsFile() {
    const Bytes program = FactoryProgramFile();
    // The file starts with the program file's marker bytes and is zero-padded up to the store
    // offset. The image body then repeats kPresetSlots + 1 times (the loop includes both ends),
    // and resize pads or cuts the file to the all-slots size.
    Bytes file(program.begin(), program.begin() + static_cast<std::ptrdiff_t>(CZT350Doc::kMarkerSize));
    file.resize(CZT350Doc::kAllPresetsStoreOffset, 0);
    for (int slot = 0; slot <= kPresetSlots; ++slot) {
        file.insert(file.end(), program.begin() + static_cast<std::ptrdiff_t>(CZT350Doc::kMarkerSize),
                    program.end());
    }
    file.resize(CZT350Doc::kAllPresetsFileSize, 0);
    return file;
}

// Keeps the order in which the check reported the fields, so the cases compare order as well as
// names.
std::vector<std::string> Fields(const std::vector<OutOfRangeField>& found) {
    std::vector<std::string> fields;
    for (const OutOfRangeField& f : found) {
        fields.push_back(f.field);
    }
    return fields;
}

constexpr std::size_t kLive = CZT350Doc::kMarkerSize;  // the live image in a program file

// Offset of a field within a program file: the live image start, plus the channel's output block,
// plus the field's place in that block.
std::size_t Out(int channel, std::size_t at) {
    return kLive + OutputBlockOffset(channel) + at;
}

TEST(TuningFileCheck, FilesTheProgramSavesPass) {
    ASSERT_TRUE(TuningFileCheck::File(FactoryProgramFile(), false).empty());
    ASSERT_TRUE(TuningFileCheck::File(FactoryAllSlotsFile(), true).empty());
    // Saved before any read-back: the records' own start values go into the file.
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "tuning-file-check.dsps";
    // Resets the shared image so the saved file holds the start-up values; the reset at the end
    // leaves it the same way for later tests.
    TheDeviceImage().InitImage();
    {
        CZT350Doc doc;
        ASSERT_EQ(doc.SaveProgramFile(file), FileResult::Ok);
    }
    std::vector<std::uint8_t> bytes;
    ASSERT_EQ(ReadLeadingBytes(file, CZT350Doc::kProgramFileSize, bytes), FileResult::Ok);
    std::filesystem::remove(file);
    // Reports every out-of-range field on its own with its description, rather than failing once
    // on a non-empty result.
    for (const OutOfRangeField& field : TuningFileCheck::File(bytes, false)) {
        ADD_FAILURE() << field.Describe();
    }
    TheDeviceImage().InitImage();
}

// Each case damages one or two fields of a fresh factory file. It then expects exactly those field
// names in order, and the first one's description. The descriptions convert the raw value: gain
// word -10556 reads as -10616 dB, band gain word 801 as 20.1 dB, and delay word 961 as 20.02 ms.
TEST(TuningFileCheck, EveryOutOfRangeFieldIsNamedWithItsValue) {
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
        std::vector<std::string> fields;
        std::string description;  // of the first field
    };
    const std::vector<Case> cases = {
        {"output gain",
         [](Bytes& f) { PutWord(f, Out(2, OutBlock::kGain), -10556); },
         {"out2.gain"},
         "out2.gain is -10616 dB (the unit holds -60..0 dB)"},
        {"band gain word",
         [](Bytes& f) { PutWord(f, Out(0, 5 * 8 + BandLayout::kGainWord), 801); },
         {"out0.band5.gain"},
         "out0.band5.gain is 20.1 dB (the unit holds -20..+20 dB)"},
        {"negative high-pass",
         [](Bytes& f) { PutWord(f, Out(7, OutBlock::kCrossover), -15521); },
         {"out7.hp.freq"},
         "out7.hp.freq is -15521 Hz (the unit holds 20..20000 Hz)"},
        {"low-pass above the range",
         [](Bytes& f) { PutWord(f, Out(1, OutBlock::kCrossover + 4), 20001); },
         {"out1.lp.freq"},
         "out1.lp.freq is 20001 Hz (the unit holds 20..20000 Hz)"},
        {"mix",
         [](Bytes& f) { f[Out(3, OutBlock::kMix + 4)] = 177; },
         {"out3.mix.4"},
         "out3.mix.4 is 177 (the unit holds 0..100 %)"},
        {"delay",
         [](Bytes& f) { PutWord(f, Out(4, OutBlock::kDelay), 961); },
         {"out4.delay_ms"},
         "out4.delay_ms is 20.02 ms (the unit holds 0..20 ms)"},
        {"switch and slope",
         [](Bytes& f) {
             // Two faults on one channel are both reported, the on switch before the high-pass
             // slope; the description is taken from the first.
             f[Out(5, OutBlock::kOn)] = 2;
             f[Out(5, OutBlock::kCrossover + 3)] = 8;
         },
         {"out5.on", "out5.hp.slope"},
         "out5.on is 2 (the unit holds off or on)"},
        {"bandwidth",
         [](Bytes& f) { PutWord(f, Out(6, 14 * 8 + BandLayout::kBandwidth), 296); },
         {"out6.band14.bw"},
         "out6.band14.bw is 3.01 octaves (the unit holds 0.09..3.00 octaves)"},
        {"band kind",
         [](Bytes& f) { f[Out(0, 30 * 8 + BandLayout::kKind)] = 3; },
         {"out0.band30.kind"},
         "out0.band30.kind is 3 (the unit holds PEQ, Lo_Shf or Hi_Shf)"},
        {"limiter release",
         [](Bytes& f) { f[Out(1, OutBlock::kLimitRelease)] = 6; },
         {"out1.limiter.release"},
         "out1.limiter.release is 6 (the unit holds 2, 4, 6, 8, 16 or 32 times the attack)"},
        {"control byte in a name",
         [](Bytes& f) { f[Out(2, OutBlock::kName + 1)] = 0x07; },
         {"out2.name"},
         "out2.name is a control character (byte 7) (the unit holds text without control characters)"},
        {"music band",
         [](Bytes& f) { PutWord(f, kLive + ImageLayout::kMusic + 8, 5); },
         {"music.band1.freq"},
         "music.band1.freq is 5 Hz (the unit holds 20..20000 Hz)"},
        // The unit's own factory blocks hold words here outside what the window offers.
        {"limiter threshold", [](Bytes& f) { PutWord(f, Out(0, OutBlock::kLimitThreshold), 1386); }, {}, ""},
        // A name's bytes after its end, and a GBK name, are fine.
        {"bytes after a name's end",
         [](Bytes& f) {
             // A zero byte ends the name, so the control byte after it is not checked. The two
             // bytes written at the start of the live image form a GBK-encoded name, which is
             // accepted.
             f[Out(3, OutBlock::kName)] = 0;
             f[Out(3, OutBlock::kName + 1)] = 0x01;
             f[kLive] = 0xC4;
             f[kLive + 1] = 0xFA;
         },
         {},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes file = FactoryProgramFile();
        c.damage(file);
        const auto found = TuningFileCheck::File(file, false);
        EXPECT_EQ(Fields(found), c.fields);
        if (!found.empty()) {
            EXPECT_EQ(found.front().Describe(), c.description);
        }
    }
}

TEST(TuningFileCheck, AllSlotsFilesAreCheckedInTheLivePlaceTheSixSlotsAndTheSpeakerTypes) {
    Bytes file = FactoryAllSlotsFile();
    // Slot numbers are one-based: slot s starts (s - 1) image sizes after the store offset.
    const auto slot = [](int s, std::size_t at) {
        return CZT350Doc::kAllPresetsStoreOffset + static_cast<std::size_t>(s - 1) * kImageSize + at;
    };
    // The speaker type bytes start 8 bytes into the system area. A value of 25 is one past the
    // 0..24 range the description gives.
    file[CZT350Doc::kAllPresetsSystemOffset + 8 + 3] = 25;  // speaker type 3
    PutWord(file, CZT350Doc::kAllPresetsLiveOffset + OutputBlockOffset(0) + OutBlock::kGain, 61);
    const std::string name = "Nite\x1B";  // slot 3's name
    std::copy(name.begin(), name.end(), file.begin() + static_cast<std::ptrdiff_t>(slot(3, 0)));
    // Slot 6 is checked and slot 7 is not, though the loop in FactoryAllSlotsFile wrote both.
    PutWord(file, slot(6, OutputBlockOffset(7) + OutBlock::kDelay), 2000);
    PutWord(file, slot(7, OutputBlockOffset(7) + OutBlock::kDelay), 2000);  // never sent: the unit has six
    const auto found = TuningFileCheck::File(file, true);
    // The fields are reported with the speaker types first, then the live place, then the slots in
    // ascending order.
    EXPECT_EQ(Fields(found), (std::vector<std::string>{"speaker_type.3", "live.out0.gain", "slot3.name",
                                                       "slot6.out7.delay_ms"}));
    // The Chinese description translates the sentence but keeps the range's own text as it is.
    EXPECT_EQ(found.front().Describe(kLangChinese), "speaker_type.3 为 25（设备范围：speaker types 0..24）");
}

}  // namespace
