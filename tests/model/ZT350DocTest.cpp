/*
 * Checks how CZT350Doc turns the shared device image and its records into program files and
 * all-presets files and back again. DocTest gives each test a new document and its own temporary
 * folder. MakeTuning puts recognisable values into an output record, a music record, every preset
 * store and the system area, so a file's bytes can be traced back to them. Files load either from
 * byte vectors, through the SerializeProgram and SerializeAllPresets overloads that take bytes, or
 * from disk through the Load and Save methods. World snapshots everything a load may touch, so a
 * refused load can be shown to have changed nothing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "ImageFixture.h"
#include "model/BlockLayout.h"
#include "model/ZT350Doc.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Everything a load may touch: the image, the stores, the system area and the records (seen
// through what they write into a copy of the image).
struct World {
    // Copies the live image, the stores of slots 1 to kPresetSlots laid end to end, and six system
    // tables, so that two snapshots can be compared byte for byte.
    explicit World(CZT350Doc& doc) {
        CDeviceImage& image = TheDeviceImage();
        live.assign(image.Live().begin(), image.Live().end());
        for (int slot = 1; slot <= kPresetSlots; ++slot) {
            store.insert(store.end(), image.Store(slot).begin(), image.Store(slot).end());
        }
        const SystemArea& s = image.System();
        for (auto part :
             {std::span<const std::uint8_t>(s.master), std::span<const std::uint8_t>(s.speakerTypes),
              std::span<const std::uint8_t>(s.auxLevels), std::span<const std::uint8_t>(s.sourceVolume),
              std::span<const std::uint8_t>(s.presetRecords),
              std::span<const std::uint8_t>(s.panelSettings)}) {
            system.insert(system.end(), part.begin(), part.end());
        }
        // The records as bytes: write them into the live image, read that, put the image back.
        doc.GetData().WriteAll();
        records.assign(image.Live().begin(), image.Live().end());
        // Putting the saved live bytes back keeps the snapshot itself from changing the image that
        // a later snapshot is compared against.
        std::copy(live.begin(), live.end(), image.Live().begin());
    }
    // The defaulted comparison needs all four byte vectors to be equal, so any change to the
    // image, stores, system area or record values fails it.
    bool operator==(const World&) const = default;
    Bytes live, store, system, records;
};

class DocTest : public ImageFixture {
protected:
    void SetUp() override {
        ImageFixture::SetUp();
        doc = std::make_unique<CZT350Doc>();
        // The folder name joins the run's random seed and the test's name, so separate tests and
        // separate runs never share a folder.
        folder = std::filesystem::temp_directory_path() /
                 ("dsp-doc-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        // The document is released before its folder is removed and before the fixture's own
        // teardown runs.
        doc.reset();
        std::filesystem::remove_all(folder);
        ImageFixture::TearDown();
    }

    CKTV_Data& Data() { return doc->GetData(); }

    // A recognisable tuning in the records and the stores.
    void MakeTuning() {
        CKTV_OutData& out = Data().GetOutput(2);
        out.SetGain(45);
        out.SetDelay(60);
        out.SetName("Door");
        // ProgramFileRoundTrip reads this gain code back as -3.5 dB.
        out.GetBand(5).SetGainCode(165);
        out.GetHighPass().SetFrequency(80, true);
        // The music input is switched off here so the tests can show that files store it sounding
        // anyway.
        Data().GetMusic(0).SetOn(0);
        for (int slot = 1; slot <= kPresetSlots; ++slot) {
            auto stored = TheDeviceImage().Store(slot);
            // Each store holds its slot number from byte 32 to its end, so a store in a file can
            // be matched to its slot.
            std::fill(stored.begin() + 32, stored.end(), static_cast<std::uint8_t>(slot));
        }
        SystemArea& system = TheDeviceImage().System();
        TheDeviceImage().SetMasterVolume(33);
        system.speakerTypes[0] = 22;
        PutWord(system.auxLevels, 2, 150);
        // The preset records become 1, 2, 3 and so on, so the first is 1 and the fiftieth is 50 in
        // AllPresetsFileLayoutAndRoundTrip.
        std::iota(system.presetRecords.begin(), system.presetRecords.end(), std::uint8_t{1});
    }

    void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::unique_ptr<CZT350Doc> doc;
    std::filesystem::path folder;
};

TEST_F(DocTest, ProgramFileLayout) {
    MakeTuning();
    const Bytes file = doc->SerializeProgram();
    // The 2808 bytes are a 16-byte marker followed by one image of 2792 bytes.
    ASSERT_EQ(file.size(), 2808u);
    // The first byte is 15, the length of the marker text that fills bytes 1 to 15.
    EXPECT_EQ(file[0], 15);
    EXPECT_EQ(std::string(file.begin() + 1, file.begin() + 16), "DSP-712-EVO-1.0");
    const auto image = std::span<const std::uint8_t>(file).subspan(16);
    // The music input is stored sounding although it is muted.
    EXPECT_EQ(image[371], 1);
    // Saving leaves the forced value in the live image itself, not only in the file.
    EXPECT_EQ(TheDeviceImage().Live()[371], 1);
    const auto out2 = image.subspan(OutputBlockOffset(2), OutBlock::kSize);
    EXPECT_EQ(GetWord(out2, OutBlock::kGain), 45);
    EXPECT_EQ(GetWord(out2, OutBlock::kDelay), 60);
    EXPECT_EQ(std::string(out2.begin() + OutBlock::kName, out2.begin() + OutBlock::kName + 4), "Door");
    EXPECT_EQ(GetWord(out2, 8 * 5 + 2), 565);  // -3.5 dB
    EXPECT_EQ(GetWord(out2, OutBlock::kCrossover), 80);
}

TEST_F(DocTest, ProgramFileRoundTrip) {
    MakeTuning();
    const Bytes file = doc->SerializeProgram();
    // A different world, then the file.
    doc = std::make_unique<CZT350Doc>();
    // InitImage wipes the tuning from the shared image, so every value checked below can only have
    // come from the file.
    TheDeviceImage().InitImage();
    // The overload that takes bytes loads them and returns whether the file was accepted.
    ASSERT_TRUE(doc->SerializeProgram(file));
    CKTV_OutData& out = Data().GetOutput(2);
    EXPECT_EQ(out.GetGain(), 45);
    EXPECT_EQ(out.GetDelay(), 60);
    EXPECT_EQ(out.GetName(), "Door");
    EXPECT_EQ(out.GetBand(5).GetGain(), -3.5);
    EXPECT_EQ(out.GetHighPass().GetFrequency(), 80);
    // MakeTuning switched this input off, but the file holds it on, and so does the loaded record.
    EXPECT_EQ(Data().GetMusic(0).GetOn(), 1);
    // The effect record is not loaded from a program file.
    EXPECT_EQ(Data().GetEffect().GetParam(0), EffectBlock::kParamDefaults[0]);
    // Saved again, the file is the same.
    EXPECT_EQ(doc->SerializeProgram(), file);
}

TEST_F(DocTest, AllPresetsFileLayoutAndRoundTrip) {
    MakeTuning();
    TheDeviceImage().System().sourceVolume[0] = 77;
    TheDeviceImage().System().panelSettings[0] = 3;
    const Bytes file = doc->SerializeAllPresets();
    // The 58730 bytes are the 16-byte marker, 32 bytes of system tables, twenty stored images of
    // 2792 bytes starting at 48, the live image at 55888, and 50 preset record bytes starting at
    // 58680.
    ASSERT_EQ(file.size(), 58730u);
    EXPECT_EQ(std::string(file.begin() + 1, file.begin() + 16), "DSP-712-EVO-1.0");
    EXPECT_EQ(GetWord(std::span<const std::uint8_t>(file), 16 + 2), 33);  // master volume
    EXPECT_EQ(file[16 + 8], 22);                                          // speaker type of output 0
    // This is the word at byte 2 of the aux level table, which begins 24 bytes into the system
    // part; PutWord set it to 150 in MakeTuning.
    EXPECT_EQ(GetWord(std::span<const std::uint8_t>(file), 16 + 24 + 2), 150);
    for (int slot = 1; slot <= kPresetSlots; ++slot) {
        // Store images follow each other from byte 48, each 2792 bytes after the one before.
        const std::size_t at = 48 + static_cast<std::size_t>(slot - 1) * 2792;
        EXPECT_EQ(file[at + 32], slot);
        EXPECT_EQ(file[at + 371], 1) << slot;  // forced on in every stored image
        // Byte 2791 is the last byte of a store, so the whole image is in the file and not just
        // its start.
        EXPECT_EQ(file[at + 2791], slot);
    }
    // The live image sits at 55888, right after the twentieth store.
    EXPECT_EQ(GetWord(std::span<const std::uint8_t>(file), 55888 + OutputBlockOffset(2) + OutBlock::kGain),
              45);
    EXPECT_EQ(file[55888 + 371], 1);
    // The preset records begin at 58680 and end the file with the 50 that MakeTuning's count
    // reached.
    EXPECT_EQ(file[58680], 1);
    EXPECT_EQ(file[58729], 50);

    doc = std::make_unique<CZT350Doc>();
    TheDeviceImage().InitImage();
    ASSERT_TRUE(doc->SerializeAllPresets(file));
    const SystemArea& system = TheDeviceImage().System();
    EXPECT_EQ(TheDeviceImage().MasterVolume(), 33);
    EXPECT_EQ(system.speakerTypes[0], 22);
    EXPECT_EQ(GetSpeakerType(0), 22);  // one table: the one the panels read
    EXPECT_EQ(GetWord(system.auxLevels, 2), 150);
    EXPECT_EQ(system.presetRecords[49], 50);
    // The source volume table and the panel settings are not in the file.
    EXPECT_EQ(system.sourceVolume[0], 50);
    EXPECT_EQ(system.panelSettings[0], 0);
    // Store 7 has kept the slot number that MakeTuning wrote at byte 100.
    EXPECT_EQ(TheDeviceImage().Store(7)[100], 7);
    EXPECT_EQ(Data().GetOutput(2).GetName(), "Door");
    // Saving the loaded state reproduces the file byte for byte.
    EXPECT_EQ(doc->SerializeAllPresets(), file);
}

TEST_F(DocTest, SavingWritesTheCurrentRecordValuesFirst) {
    Data().GetOutput(0).SetGain(12);  // offline: nothing pending, but the file has it
    EXPECT_EQ(GetWord(std::span<const std::uint8_t>(doc->SerializeAllPresets()),
                      55888 + OutputBlockOffset(0) + OutBlock::kGain),
              12);
}

TEST_F(DocTest, DamagedFilesChangeNothing) {
    MakeTuning();
    Bytes program = doc->SerializeProgram();
    Bytes all = doc->SerializeAllPresets();
    // Different content in the files than in memory, so a partial load would show.
    for (Bytes* file : {&program, &all}) {
        std::fill(file->begin() + 16, file->end(), std::uint8_t{0x11});
    }
    // This change is made after the files were taken, so the snapshot differs from the contents of
    // both files.
    Data().GetOutput(5).SetGain(7);
    // Every refused load below must leave this snapshot unchanged.
    const World before(*doc);

    // Works on a copy, so each case damages a fresh file; byte 0 is the marker's length byte, and
    // bytes 1 and 15 are the two ends of the marker text.
    const auto offByOne = [](Bytes file, std::size_t at) {
        file[at] = static_cast<std::uint8_t>(file[at] + 1);
        return file;
    };
    // Works on a copy, either growing it with 0x11 bytes or shrinking it by delta.
    const auto resized = [](Bytes file, std::ptrdiff_t delta) {
        file.resize(static_cast<std::size_t>(static_cast<std::ptrdiff_t>(file.size()) + delta), 0x11);
        return file;
    };
    for (std::size_t at : {std::size_t{0}, std::size_t{1}, std::size_t{15}}) {
        EXPECT_FALSE(doc->SerializeProgram(offByOne(program, at))) << at;
        EXPECT_FALSE(doc->SerializeAllPresets(offByOne(all, at))) << at;
    }
    // Byte vectors must have exactly the right size, so one byte more is refused here, even though
    // a longer file on disk loads by its leading bytes.
    for (std::ptrdiff_t delta : {-1, 1, -2000}) {
        EXPECT_FALSE(doc->SerializeProgram(resized(program, delta))) << delta;
        EXPECT_FALSE(doc->SerializeAllPresets(resized(all, delta))) << delta;
    }
    EXPECT_FALSE(doc->SerializeProgram(all));  // the other kind
    EXPECT_FALSE(doc->SerializeAllPresets(program));
    // An empty vector is refused as well.
    EXPECT_FALSE(doc->SerializeProgram(Bytes{}));
    EXPECT_TRUE(World(*doc) == before);

    // The same through files.
    WriteFile(folder / "short.dsps", resized(program, -1));
    WriteFile(folder / "short.dspa", resized(all, -1));
    WriteFile(folder / "marker.dsps", offByOne(program, 15));
    // A file that is longer and also has a damaged marker is still refused: the extra length does
    // not excuse the marker.
    WriteFile(folder / "long-marker.dsps", resized(offByOne(program, 15), 100));
    EXPECT_EQ(doc->LoadProgramFile(folder / "short.dsps"), FileResult::BadFile);
    EXPECT_EQ(doc->LoadAllPresetsFile(folder / "short.dspa"), FileResult::BadFile);
    EXPECT_EQ(doc->LoadProgramFile(folder / "marker.dsps"), FileResult::BadFile);
    EXPECT_EQ(doc->LoadProgramFile(folder / "long-marker.dsps"), FileResult::BadFile);
    // A missing file and a folder both give CannotOpen rather than BadFile.
    EXPECT_EQ(doc->LoadProgramFile(folder / "missing.dsps"), FileResult::CannotOpen);
    EXPECT_EQ(doc->LoadProgramFile(folder), FileResult::CannotOpen);
    EXPECT_TRUE(World(*doc) == before);
}

TEST_F(DocTest, NamesGoBackAsTheFileHadThemAndNewOnesInTheUnitsCharacterSet) {
    // The default state's program file serves as a frame for hand-made name bytes.
    Bytes file = doc->SerializeProgram();
    // Writes raw bytes into the image part of the file, past the marker.
    const auto put = [&file](std::size_t at, const std::string& bytes) {
        std::copy(bytes.begin(), bytes.end(),
                  file.begin() + static_cast<std::ptrdiff_t>(CZT350Doc::kMarkerSize + at));
    };
    // Bytes the unit's character set has no character for, as a unit's memory may hold.
    put(OutputBlockOffset(2) + OutBlock::kName, std::string("\x81\xFFZ\0\0\0\0\0", 8));
    // The mic name holds 中 in the unit's character set, then two bytes that have no character,
    // then A and zero padding.
    put(kImageMicOffset + InBlock::kName, std::string("\xD6\xD0\xFF\xFF"
                                                      "A\0\0\0",
                                                      8));
    ASSERT_TRUE(doc->SerializeProgram(file));
    // A load followed by a save gives the same bytes back, because the names the file had are kept
    // as bytes and not rebuilt from their text.
    EXPECT_EQ(doc->SerializeProgram(), file);
    // Read as text, each byte that has no character becomes U+FFFD.
    EXPECT_EQ(Data().GetMic(0).GetName(),
              "中\xEF\xBF\xBD\xEF\xBF\xBD"
              "A");

    // A name given to a record is stored in the unit's character set.
    Data().GetOutput(3).SetName("后门");
    const Bytes saved = doc->SerializeProgram();
    const auto name = saved.begin() + static_cast<std::ptrdiff_t>(CZT350Doc::kMarkerSize +
                                                                  OutputBlockOffset(3) + OutBlock::kName);
    // 后门 takes four bytes in the unit's character set, and the rest of the 8-byte field is zero.
    EXPECT_EQ(Bytes(name, name + 8), (Bytes{0xBA, 0xF3, 0xC3, 0xC5, 0, 0, 0, 0}));
    EXPECT_EQ(Data().GetOutput(3).GetName(), "后门");
}

TEST_F(DocTest, LongerFilesLoadByTheirLeadingBytes) {
    MakeTuning();
    Bytes program = doc->SerializeProgram();
    Bytes all = doc->SerializeAllPresets();
    // Seven stray bytes are added after a program file.
    program.resize(program.size() + 7, 0xEE);
    all.resize(all.size() + CZT350Doc::kProgramFileSize, 0xEE);  // as if a program file followed
    WriteFile(folder / "long.dsps", program);
    WriteFile(folder / "long.dspa", all);

    doc = std::make_unique<CZT350Doc>();
    TheDeviceImage().InitImage();
    // The out-parameter receives how many trailing bytes the load left unread.
    std::size_t ignored = 0;
    ASSERT_EQ(doc->LoadProgramFile(folder / "long.dsps", &ignored), FileResult::Ok);
    EXPECT_EQ(ignored, 7u);
    EXPECT_EQ(Data().GetOutput(2).GetGain(), 45);
    ASSERT_EQ(doc->LoadAllPresetsFile(folder / "long.dspa", &ignored), FileResult::Ok);
    EXPECT_EQ(ignored, CZT350Doc::kProgramFileSize);
    EXPECT_EQ(TheDeviceImage().MasterVolume(), 33);
    EXPECT_EQ(TheDeviceImage().Store(3)[100], 3);
    // A file of the right size ignores nothing.
    ASSERT_EQ(doc->SaveProgramFile(folder / "exact.dsps"), FileResult::Ok);
    ASSERT_EQ(doc->LoadProgramFile(folder / "exact.dsps", &ignored), FileResult::Ok);
    EXPECT_EQ(ignored, 0u);
}

TEST_F(DocTest, FilesOnDisk) {
    MakeTuning();
    const auto program = folder / "live.dsps";
    const auto all = folder / "slots.dspa";
    ASSERT_EQ(doc->SaveProgramFile(program), FileResult::Ok);
    ASSERT_EQ(doc->SaveAllPresetsFile(all), FileResult::Ok);
    // Files on disk have the same sizes as the byte vectors: 2808 and 58730 bytes.
    EXPECT_EQ(std::filesystem::file_size(program), 2808u);
    EXPECT_EQ(std::filesystem::file_size(all), 58730u);
    // No .part file is left beside the saved program file.
    EXPECT_FALSE(std::filesystem::exists(folder / "live.dsps.part"));

    doc = std::make_unique<CZT350Doc>();
    TheDeviceImage().InitImage();
    ASSERT_EQ(doc->LoadProgramFile(program), FileResult::Ok);
    EXPECT_EQ(Data().GetOutput(2).GetGain(), 45);
    ASSERT_EQ(doc->LoadAllPresetsFile(all), FileResult::Ok);
    EXPECT_EQ(TheDeviceImage().MasterVolume(), 33);

    std::string problem;
    // A folder that does not exist gives CannotWrite and fills in the problem text.
    EXPECT_EQ(doc->SaveProgramFile(folder / "no-such-folder" / "x.dsps", &problem), FileResult::CannotWrite);
    EXPECT_FALSE(problem.empty());
}

}  // namespace
