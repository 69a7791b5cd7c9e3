/*
 * Checks SettingsStore and DeviceClaimStore against a settings file in a temporary configuration
 * folder. Values written in one group are read back by a new store and are not seen in another
 * group. Claims made by one DeviceClaimStore are seen by another. The fixture sets XDG_CONFIG_HOME
 * for the test and restores it afterwards.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/DeviceClaimStore.h"
#include "platform/PlatformIds.h"
#include "platform/SettingsStore.h"

namespace {

// Points the configuration folder at a fresh temporary folder for one test.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = qgetenv("XDG_CONFIG_HOME");
        ASSERT_TRUE(dir_.isValid());
        qputenv("XDG_CONFIG_HOME", dir_.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", saved_); }

    QTemporaryDir dir_;
    QByteArray saved_;
};

}  // namespace

TEST_F(SettingsTest, ValuesLiveInTheConfigFolderAndSurviveReopening) {
    // The file is dsptune/dsptune.conf under the configuration folder.
    EXPECT_EQ(SettingsStore::FilePath(), dir_.path() + "/dsptune/dsptune.conf");
    SettingsStore firmware(kFirmwareSettingsGroup);
    EXPECT_FALSE(firmware.Contains(kFirmwareNameValue));
    // A missing value reads as the default that was passed in.
    EXPECT_EQ(firmware.Read(kFirmwareNameValue, "none"), "none");
    ASSERT_TRUE(firmware.Write(kFirmwareNameValue, "/home/u/fw/unit.mva"));
    EXPECT_TRUE(QFile::exists(SettingsStore::FilePath()));

    SettingsStore again(kFirmwareSettingsGroup);
    EXPECT_EQ(again.Read(kFirmwareNameValue), "/home/u/fw/unit.mva");
    EXPECT_FALSE(SettingsStore(kClaimSettingsGroup).Contains(kFirmwareNameValue));
}

TEST_F(SettingsTest, ClaimsAreSharedAndDevicePathsKeepTheirSlashes) {
    const QString path = "/dev/hidraw3";
    // A name with a backslash and a slash must come back unchanged from the claim group's names.
    const QString other = "1-2:1.0\\odd/name";
    DeviceClaimStore first, second;
    EXPECT_TRUE(first.IsPathFree(path));
    ASSERT_TRUE(first.ClaimPath(path));
    EXPECT_FALSE(second.IsPathFree(path));
    EXPECT_FALSE(second.TryClaimPath(path));
    EXPECT_TRUE(second.TryClaimPath(other));
    // There are two claims, one for each path, so the claim group holds exactly two names.
    EXPECT_EQ(SettingsStore(kClaimSettingsGroup).Names().size(), 2);
    EXPECT_TRUE(SettingsStore(kClaimSettingsGroup).Names().contains(other));
    EXPECT_EQ(SettingsStore(kClaimSettingsGroup).Read(path), "0");

    first.ReleasePath(path);
    EXPECT_TRUE(second.IsPathFree(path));
    EXPECT_FALSE(second.IsPathFree(other));
}
