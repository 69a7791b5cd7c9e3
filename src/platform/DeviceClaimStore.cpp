/*
 * Adapts the Qt front end to the link layer's shared claim store: each method converts the path
 * with toStdString and forwards the call to SharedClaimStore.
 */
#include "platform/DeviceClaimStore.h"

#include "link/SharedClaimStore.h"

bool DeviceClaimStore::IsPathFree(const QString& path) const {
    return SharedClaimStore().IsPathFree(path.toStdString());
}

bool DeviceClaimStore::ClaimPath(const QString& path) {
    return SharedClaimStore().ClaimPath(path.toStdString());
}

bool DeviceClaimStore::TryClaimPath(const QString& path) {
    // Only kClaimed counts as true; every other result becomes false.
    return SharedClaimStore().TryClaimPath(path.toStdString()) == ClaimResult::kClaimed;
}

void DeviceClaimStore::ReleasePath(const QString& path) {
    SharedClaimStore().ReleasePath(path.toStdString());
}
