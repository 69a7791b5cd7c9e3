#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/DataDefine.h"

// Puts the model's process-wide state (online flag, language, link groups, speaker types, notice
// handler) back to start-up values around each test, and collects the notices a test raises.
class ModelStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModelGlobals();
        SetNoticeHandler([this](const std::string& text) { notices.push_back(text); });
    }
    void TearDown() override {
        SetNoticeHandler(nullptr);
        ResetModelGlobals();
    }

    static void GoOnline() { g_nOnline = 1; }
    static void GoOffline() { g_nOnline = 0; }

    std::vector<std::string> notices;
};
