/*
 * Converts a claim owner to and from a space-separated line, and decides whether the process it
 * names still runs. Text writes the pid, then started, boot and program, with "-" for an empty
 * field, and drops empty fields at the end. Parse reads them back with NextField and turns "-"
 * into empty. It takes the rest of the line as the program, so names with spaces survive.
 * StillHolds compares the stored boot id, start stamp and program against the live system, and
 * treats a field unknown on either side as matching.
 */
#include "link/ClaimOwner.h"

#include <charconv>
#include <iterator>
#include <optional>

#include "link/SystemProcess.h"

namespace {

constexpr std::string_view kUnknown = "-";

// Skips leading spaces, returns the text up to the next space, and consumes that one space. For "
// 12 ab" it returns "12" and leaves "ab". Empty or all-space text returns empty and empties text.
std::string_view NextField(std::string_view& text) {
    const auto start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        text = {};
        return {};
    }
    text.remove_prefix(start);
    const auto end = text.find(' ');
    const std::string_view field = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    return field;
}

std::string Known(std::string_view field) {
    return field == kUnknown ? std::string() : std::string(field);
}

std::string_view Written(const std::string& field) {
    return field.empty() ? kUnknown : std::string_view(field);
}

}  // namespace

ClaimOwner ClaimOwner::Current() {
    const system_process::ProcessStamp self = system_process::Current();
    return {self.pid, self.started, system_process::BootId(), self.program};
}

std::string ClaimOwner::Text() const {
    std::string text = std::to_string(pid);
    const std::string* fields[] = {&started, &boot, &program};
    std::size_t used = std::size(fields);
    // Pid 7, started "x" and nothing else gives "7 x". With the program "p" added, it gives "7 x -
    // p".
    while (used > 0 && fields[used - 1]->empty()) {
        --used;  // unknown fields at the end are left out
    }
    for (std::size_t i = 0; i < used; ++i) {
        text += ' ';
        text += Written(*fields[i]);
    }
    return text;
}

ClaimOwner ClaimOwner::Parse(std::string_view text) {
    ClaimOwner owner;
    const std::string_view pid = NextField(text);
    const auto [end, error] = std::from_chars(pid.data(), pid.data() + pid.size(), owner.pid);
    // A missing pid, trailing characters or a negative value returns a default owner with pid 0,
    // which StillHolds treats as holding.
    if (error != std::errc() || end != pid.data() + pid.size() || owner.pid < 0) {
        return {};
    }
    owner.started = Known(NextField(text));
    owner.boot = Known(NextField(text));
    // The program is whatever follows the boot field, minus trailing spaces, tabs and carriage
    // returns.
    const auto last = text.find_last_not_of(" \t\r");
    owner.program = last == std::string_view::npos ? std::string() : Known(text.substr(0, last + 1));
    return owner;
}

bool ClaimOwner::StillHolds() const {
    // An owner that names no process cannot be checked, so the claim is kept.
    if (pid <= 0) {
        return true;
    }
    if (!boot.empty()) {
        const std::string now = system_process::BootId();
        // Only two known, differing boot ids end the claim. An unreadable current boot id does
        // not.
        if (!now.empty() && now != boot) {
            return false;  // made before the system last started
        }
    }
    const std::optional<system_process::ProcessStamp> running = system_process::Running(pid);
    if (!running) {
        return false;
    }
    // The id is alive, but it may have been handed to another process since.
    if (!started.empty() && !running->started.empty() && started != running->started) {
        return false;
    }
    // The program is compared last, and an empty name on either side counts as a match.
    return program.empty() || running->program.empty() || program == running->program;
}

std::string ClaimOwner::Describe() const {
    const std::string name = program.empty() ? std::string("another copy of the program") : program;
    return pid > 0 ? name + " (PID " + std::to_string(pid) + ")" : name;
}
