#pragma once

#include <optional>
#include <string>

// What the claim store and the settings lock ask of the system about processes, so that a claim
// or a lock left by a program that has gone can be told from one that still holds. One
// implementation per platform (SystemProcessPosix.cpp, SystemProcessWin32.cpp).
namespace system_process {

struct ProcessStamp {
    long long pid = 0;
    std::string program;  // the file name of the program it runs; empty when it cannot be told
    std::string started;  // when it started, in the system's own units; empty when unknown
};

// This process's id.
long long CurrentId();

// Whether a process with the id runs, whoever's it is.
bool Alive(long long pid);

// The file name of the program the process runs; empty when it cannot be seen (then a live
// process id alone counts).
std::string ProgramOf(long long pid);

// This machine's name; empty when it cannot be told.
std::string HostName();

// When the process started, in the system's own units; empty when it cannot be told.
std::string StartOf(long long pid);

// This process.
ProcessStamp Current();

// The process that runs under pid now; nothing when no process has that id. Fields it may not
// see (another user's program) are left empty.
std::optional<ProcessStamp> Running(long long pid);

// Names the system's current boot, so that anything recorded before it can be recognised; empty
// when it cannot be told.
std::string BootId();

}  // namespace system_process
