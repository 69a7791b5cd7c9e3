/*
 * Implements the Windows bus on the win32hid calls. Enumerate keeps the readable interfaces equal
 * to the wanted identity, and Candidates also reports unreadable interfaces with the reason, plus
 * those of the wanted vendor and product. Open turns a failure into words kept under a mutex for
 * OpenError. Watch prefers the system's interface notifications, filtered through Enumerate, and
 * falls back to a HidPresencePoller that lists paths every pollInterval; Unwatch stops whichever
 * runs, and the destructor calls it.
 */
#include "link/Win32HidBus.h"

#include "link/HidPresencePoller.h"
#include "link/Win32HidDevice.h"

namespace {

// Only vendor and product are compared; version plays no part.
bool SameUnitKind(const HidIdentity& found, const HidIdentity& wanted) {
    return found.vendor == wanted.vendor && found.product == wanted.product;
}

struct OpenErrorWords {
    unsigned long error;
    const char* words;
};

// What a user can do about the errors an open meets.
constexpr OpenErrorWords kOpenErrors[] = {
    {win32hid::kErrorFileNotFound, "the unit is no longer there; plug it in again"},
    {win32hid::kErrorDeviceNotConnected, "the unit is no longer there; plug it in again"},
    {win32hid::kErrorAccessDenied, "another program has the unit open; close it and try again"},
    {win32hid::kErrorSharingViolation, "another program has the unit open; close it and try again"},
};

std::string DescribeOpenError(const std::string& path, unsigned long error) {
    std::string text = "cannot open " + path + ": " + win32hid::ErrorText(error);
    // Every table entry for the error adds its words in brackets; an error not in the table gets
    // the system text alone. Error 5 reads "cannot open P: <system text> (another program has the
    // unit open; close it and try again)".
    for (const OpenErrorWords& entry : kOpenErrors) {
        if (entry.error == error) {
            text += " (";
            text += entry.words;
            text += ')';
        }
    }
    return text;
}

}  // namespace

Win32HidBus::Win32HidBus(HidIdentity wanted, std::chrono::milliseconds pollInterval)
    : wanted_(wanted), pollInterval_(pollInterval) {}

Win32HidBus::~Win32HidBus() {
    Unwatch();
}

std::vector<HidDeviceInfo> Win32HidBus::Enumerate() {
    std::vector<HidDeviceInfo> found;
    for (win32hid::Interface& entry : win32hid::ListInterfaces()) {
        // Interfaces whose attributes could not be read are skipped, since their identity is all
        // zero.
        if (entry.error == 0 && entry.identity == wanted_) {
            found.push_back({std::move(entry.path), entry.identity});
        }
    }
    return found;
}

// An interface whose attributes could not be read may still be a unit (another program holds it
// exclusively); it is listed with the reason, so a user learns why it is not used.
std::vector<HidCandidate> Win32HidBus::Candidates() {
    std::vector<HidCandidate> candidates;
    for (win32hid::Interface& entry : win32hid::ListInterfaces()) {
        if (entry.error != 0) {
            // The path is copied rather than moved, since the same braced list also passes it to
            // DescribeOpenError.
            candidates.push_back({entry.path, {}, {}, false, DescribeOpenError(entry.path, entry.error)});
        } else if (SameUnitKind(entry.identity, wanted_)) {
            candidates.push_back({std::move(entry.path), entry.identity, {}, true, {}});
        }
    }
    return candidates;
}

std::unique_ptr<HidDevice> Win32HidBus::Open(const std::string& path) {
    unsigned long error = 0;
    std::unique_ptr<win32hid::Handle> handle = win32hid::Open(path, error);
    if (handle == nullptr) {
        // The words are stored before returning so OpenError explains this failure; a success
        // clears them.
        SetOpenError(DescribeOpenError(path, error));
        return nullptr;
    }
    SetOpenError({});
    return std::make_unique<Win32HidDevice>(std::move(handle));
}

bool Win32HidBus::Watch(HidNotify arrival, HidNotify removal) {
    // Unwatching first means a second Watch never leaves an earlier watch or poller running.
    Unwatch();
    // The system announces every HID interface; only those of the wanted identity are arrivals.
    auto wantedArrival = [this, arrival](const std::string& path) {
        // Each notification enumerates anew and passes the path on only when a wanted interface
        // has it; removals go through unfiltered.
        for (const HidDeviceInfo& info : Enumerate()) {
            if (info.path == path) {
                arrival(path);
                return;
            }
        }
    };
    watch_ = win32hid::WatchInterfaces(std::move(wantedArrival), removal);
    // The poller is started only when notifications are unavailable; Watch returns true either
    // way.
    if (watch_ != nullptr) {
        return true;
    }
    auto list = [this] {
        std::vector<std::string> paths;
        for (const HidDeviceInfo& info : Enumerate()) {
            paths.push_back(info.path);
        }
        return paths;
    };
    poller_ =
        std::make_unique<HidPresencePoller>(list, pollInterval_, std::move(arrival), std::move(removal));
    poller_->Start();
    return true;
}

void Win32HidBus::Unwatch() {
    // Destroying the watch ends its notifications; the poller is stopped before it is freed.
    watch_.reset();
    if (poller_ != nullptr) {
        poller_->Stop();
        poller_.reset();
    }
}

std::string Win32HidBus::OpenError() const {
    std::lock_guard lock(errorMutex_);
    return openError_;
}

void Win32HidBus::SetOpenError(std::string text) {
    std::lock_guard lock(errorMutex_);
    openError_ = std::move(text);
}
