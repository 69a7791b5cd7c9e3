/*
 * Builds process stamps from the per-platform queries.
 */
#include "link/SystemProcess.h"

namespace system_process {

ProcessStamp Current() {
    const long long pid = CurrentId();
    return {pid, ProgramOf(pid), StartOf(pid)};
}

std::optional<ProcessStamp> Running(long long pid) {
    // Checking liveness first means an unused id gives nothing, not a stamp with empty fields.
    if (!Alive(pid)) {
        return std::nullopt;
    }
    return ProcessStamp{pid, ProgramOf(pid), StartOf(pid)};
}

}  // namespace system_process
