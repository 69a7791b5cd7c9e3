#include "platform/DeviceClaimStore.h"

#include <QDir>
#include <QLockFile>

#include "platform/PlatformIds.h"
#include "platform/SettingsStore.h"

namespace {

constexpr int kLockWaitMs = 2000;

QString LockPath() {
    QDir().mkpath(SettingsStore::ConfigHome() + "/" + kSettingsFolder);
    return SettingsStore::FilePath() + ".claims.lock";
}

}  // namespace

bool DeviceClaimStore::IsPathFree(const QString& path) const {
    QLockFile lock(LockPath());
    lock.tryLock(kLockWaitMs);
    return !SettingsStore(kClaimSettingsGroup).Contains(path);
}

bool DeviceClaimStore::ClaimPath(const QString& path) {
    QLockFile lock(LockPath());
    lock.tryLock(kLockWaitMs);
    return SettingsStore(kClaimSettingsGroup).Write(path, kClaimValue);
}

bool DeviceClaimStore::TryClaimPath(const QString& path) {
    QLockFile lock(LockPath());
    if (!lock.tryLock(kLockWaitMs)) {
        return false;
    }
    SettingsStore store(kClaimSettingsGroup);
    if (store.Contains(path)) {
        return false;
    }
    return store.Write(path, kClaimValue);
}

void DeviceClaimStore::ReleasePath(const QString& path) {
    QLockFile lock(LockPath());
    lock.tryLock(kLockWaitMs);
    SettingsStore(kClaimSettingsGroup).Remove(path);
}
