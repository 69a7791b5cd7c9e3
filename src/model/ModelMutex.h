#pragma once

#include <mutex>

// One lock for every record, the link group table and the model's process-wide tables. The user
// interface edits records while the link worker scans and encodes them; each public operation of the
// model takes this lock, so a flag cleared by the worker and raised again by an edit never tears.
// Recursive because whole-record operations call the records' own setters.
inline std::recursive_mutex& ModelMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

using ModelLock = std::lock_guard<std::recursive_mutex>;
