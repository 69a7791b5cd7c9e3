#pragma once

#include <QString>

// The set of unit interface paths claimed by running copies of the program, shared by all copies
// of one user, dsptool included: it forwards to the link layer's SharedClaimStore, which keeps the
// claims in this program's settings file under that file's lock, so there is one store and one
// format for every front end.
class DeviceClaimStore {
public:
    bool IsPathFree(const QString& path) const;
    // Claims the path; false when the store cannot be written.
    bool ClaimPath(const QString& path);
    // Claims the path only when no copy holds it; false when it was taken or cannot be stored.
    bool TryClaimPath(const QString& path);
    void ReleasePath(const QString& path);
};
