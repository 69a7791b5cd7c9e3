/*
 * Gives dsptool tests a fresh folder holding a program file and an all-presets file built by the
 * model code, removed again after each test. MakeFiles resets the model globals and re-initialises
 * the shared device image first, so each test starts from the same defaults. Run and Show then
 * execute dsptool against that folder.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "model/BlockLayout.h"
#include "model/DataDefine.h"
#include "model/DeviceImage.h"
#include "model/ZT350Doc.h"
#include "support/DsptoolRun.h"
#include "support/TestEnvironment.h"

namespace dsptool_test {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Runs the real dsptool in a private folder and environment.
class DsptoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = test_environment::DsptoolFolder("dsptool-test-");
        program = folder / "tune.dsps";
        all = folder / "tune.dspa";
        MakeFiles();
    }
    void TearDown() override { fs::remove_all(folder); }

    // Files as the program writes them: the defaults of the unit, with a recognisable effect block.
    void MakeFiles() {
        ResetModelGlobals();
        CDeviceImage& image = TheDeviceImage();
        image.InitImage();
        CZT350Doc doc;
        auto live = image.Live();
        // auto takes a copy, so the 77 reaches the document only through ApplyImage.
        live[kImageEffectOffset + EffectBlock::kParamOffsets[0]] = 77;
        doc.GetData().ApplyImage(live, 0);
        ASSERT_EQ(doc.SaveProgramFile(program), FileResult::Ok);
        const std::string name = "Night";
        // Written after the program file is saved, so only the all-presets file carries the slot 2
        // name.
        std::copy(name.begin(), name.end(), image.Store(2).begin());
        ASSERT_EQ(doc.SaveAllPresetsFile(all), FileResult::Ok);
    }

    RunResult Run(const std::vector<std::string>& args) { return RunDsptool(args, folder); }

    nlohmann::json Show(const fs::path& file) {
        const RunResult shown = Run({"show", file.string(), "--json"});
        EXPECT_EQ(shown.status, 0) << shown.err;
        // Parsing without exceptions yields a discarded value on bad output instead of throwing.
        return nlohmann::json::parse(shown.out, nullptr, false);
    }

    fs::path folder, program, all;
};

}  // namespace dsptool_test
