// The claim store and the Qt settings share one settings file and its lock.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <thread>

#include "link/ConfigLockFile.h"
#include "link/ConfigPaths.h"
#include "link/SharedClaimStore.h"
#include "platform/DeviceClaimStore.h"
#include "platform/PlatformIds.h"
#include "platform/SettingsStore.h"

namespace {

// Points XDG_CONFIG_HOME at a fresh temporary folder for each test, so the settings file and its
// lock live there, and restores the variable afterwards.
class ClaimStoreSharingTest : public ::testing::Test {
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

TEST_F(ClaimStoreSharingTest, ClaimsAndOtherSettingsSurviveEachOthersWrites) {
    // Both stores resolve to the same settings file.
    EXPECT_EQ(QString::fromStdString(config_paths::SettingsFile().string()), SettingsStore::FilePath());
    SettingsStore firmware(kFirmwareSettingsGroup);
    ASSERT_TRUE(firmware.Write(kFirmwareNameValue, "/home/u/unit.mva"));
    SharedClaimStore claims;  // what dsptool uses
    ASSERT_EQ(claims.TryClaimPath("/dev/hidraw5"), ClaimResult::kClaimed);
    // A settings write after the claim must keep the claim, and the claim must in turn have kept
    // the first write.
    ASSERT_TRUE(firmware.Write(kFirmwarePathValue, "/home/u/DataFile/*.bin"));

    DeviceClaimStore gui;
    // DeviceClaimStore sees the claim SharedClaimStore made, and that claim shows up as a name in
    // the claim group.
    EXPECT_FALSE(gui.IsPathFree("/dev/hidraw5"));
    EXPECT_FALSE(gui.TryClaimPath("/dev/hidraw5"));
    EXPECT_EQ(SettingsStore(kClaimSettingsGroup).Names(), QStringList{"/dev/hidraw5"});
    // A release through one store frees the path for the other.
    gui.ReleasePath("/dev/hidraw5");
    EXPECT_TRUE(claims.IsPathFree("/dev/hidraw5"));
    EXPECT_EQ(firmware.Read(kFirmwareNameValue), "/home/u/unit.mva");
    EXPECT_EQ(firmware.Read(kFirmwarePathValue), "/home/u/DataFile/*.bin");
}

TEST_F(ClaimStoreSharingTest, QtSettingsWaitWhileTheClaimStoreHoldsTheFileLock) {
    SettingsStore firmware(kFirmwareSettingsGroup);
    ASSERT_TRUE(firmware.Write(kFirmwareNameValue, "first"));
    // The lock file is the settings file's path plus .lock, held here the way the claim store
    // would hold it.
    ConfigLockFile lock(config_paths::SettingsFile().string() + ".lock");
    ASSERT_TRUE(lock.Lock(std::chrono::milliseconds(1000)));
    std::atomic<bool> written{false};
    std::thread writer([&] {
        SettingsStore(kFirmwareSettingsGroup).Write(kFirmwareNameValue, "second");
        written = true;
    });
    // After 300 ms the writer must still be blocked on the lock; it can finish only once Unlock
    // runs.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(written.load());
    lock.Unlock();
    writer.join();
    // The blocked write lands after the lock is released.
    EXPECT_EQ(firmware.Read(kFirmwareNameValue), "second");
}
