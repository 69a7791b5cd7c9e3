// The fake behind the USB bus: hidapi's functions and the hidraw calls, over endpoints.
#include "link/FakeHidraw.h"

#include <hidapi/hidapi.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <set>

#include "link/HidEndpointHost.h"
#include "link/HidReport.h"
#include "link/HidrawSystem.h"

namespace fake_hid {
namespace {

// One hidraw node as the fake keeps it: the endpoint behind a path, the controls that fail,
// shorten or hold its requests, and counts of its traffic and open handles.
struct Node {
    std::string path;
    std::shared_ptr<HidEndpoint> endpoint;
    NodeSetup setup;
    // The State epoch at plugging time; Reset raises the State's epoch, so nodes from before no
    // longer pass Live.
    std::uint64_t epoch = 0;
    bool plugged = true;
    // plugged ends for good with Unplug; present follows the endpoint leaving and returning while
    // it stays plugged.
    bool present = true;
    std::uint64_t generation = 0;  // grows whenever the node goes: handles opened before are dead
    FakeHidraw::Traffic traffic;
    // The next shortCount input requests return only shortBytes bytes.
    std::size_t shortBytes = 0;
    int shortCount = 0;
    std::map<Request, std::pair<int, int>> failures;  // errno, how many more
    // Kinds whose next request blocks until Release; hanging is true while one is held, and
    // released ends that wait.
    std::set<Request> hangArmed;
    bool hanging = false;
    bool released = false;
    int openHandles = 0;
};

// What an open handle refers to: one node as it was when opened.
struct HandleKey {
    std::shared_ptr<Node> node;
    // A handle stays usable only while both numbers still match the node and the state, as Live
    // checks.
    std::uint64_t generation = 0;
    std::uint64_t epoch = 0;
};

// Gets arrivals of one identity and removals of every node.
struct Watcher {
    HidIdentity wanted;
    HidNotify arrival;
    HidNotify removal;
};

// Each char becomes one wchar_t, so only single-byte characters carry over unchanged.
std::wstring Wide(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

// All the fake's state sits behind one mutex, and changed is notified after each change so held
// requests and their waiters recheck. As the endpoints' host it hears when a unit leaves or
// returns.
class State final : public HidEndpointHost {
public:
    mutable std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::shared_ptr<Node>> nodes;
    int nextNumber = 0;
    std::uint64_t epoch = 1;
    // Turning setReportKnown off makes SendOutputReport fail with EINVAL; turning udevRunning off
    // silences Announce and makes WatchNodes return null.
    bool setReportKnown = true;
    bool udevRunning = true;
    // Counts requests admitted by Deliver and not yet finished, including held ones.
    int inside = 0;
    std::map<int, HandleKey> fds;
    // Fake file descriptors for the hidraw calls are numbered from 1000 upward and map to handle
    // keys.
    int nextFd = 1000;
    std::wstring globalError = L"Success";

    std::mutex watchMutex;  // held while a watcher is told, so removing one waits for it
    std::vector<Watcher*> watchers;

    // Returns the first plugged node with the path, or null; presence is not checked here.
    std::shared_ptr<Node> Find(const std::string& path) const {
        for (const auto& node : nodes) {
            if (node->path == path && node->plugged) {
                return node;
            }
        }
        return nullptr;
    }

    // A handle is live only if it was opened in the current epoch, its node belongs to that epoch,
    // is still plugged and present, and has kept its generation. A leave followed by a return
    // therefore still kills the handle.
    bool Live(const HandleKey& key) const {
        return key.node && key.epoch == epoch && key.node->epoch == epoch && key.node->plugged &&
               key.node->present && key.node->generation == key.generation;
    }

    // Tells every watcher, as udev would, outside the state's lock.
    void Announce(bool arrival, const std::string& path, HidIdentity identity) {
        {
            // The flag is read under mutex, but the callbacks run under watchMutex alone, so a
            // watcher may call back into the fake without deadlocking on mutex. Arrivals go only
            // to watchers wanting that identity; removals go to every watcher that has a removal
            // callback.
            std::lock_guard lock(mutex);
            if (!udevRunning) {
                return;
            }
        }
        std::lock_guard lock(watchMutex);
        for (Watcher* watcher : watchers) {
            if (arrival && watcher->wanted == identity && watcher->arrival) {
                watcher->arrival(path);
            } else if (!arrival && watcher->removal) {
                watcher->removal(path);
            }
        }
    }

    void EndpointRemoved(HidEndpoint& endpoint) override { Presence(endpoint, false); }
    void EndpointArrived(HidEndpoint& endpoint) override { Presence(endpoint, true); }

    // Marks each current, plugged node of this endpoint present or absent and bumps its generation
    // so that older handles die, then announces the last matching path. Nodes that are unplugged
    // or from an older epoch neither change nor announce.
    void Presence(HidEndpoint& endpoint, bool present) {
        std::string path;
        {
            std::lock_guard lock(mutex);
            for (const auto& node : nodes) {
                if (node->endpoint.get() == &endpoint && node->plugged && node->epoch == epoch) {
                    node->present = present;
                    ++node->generation;
                    path = node->path;
                }
            }
        }
        changed.notify_all();
        if (!path.empty()) {
            Announce(present, path, endpoint.Identity());
        }
    }

    // One request on an open handle: -1 with errno and the error text as hidapi words it, or the
    // bytes moved.
    int Deliver(const HandleKey& key, Request kind, bool setReport, std::uint8_t* data, std::size_t length,
                std::string* error) {
        std::shared_ptr<HidEndpoint> endpoint;
        std::size_t keep = kHidReportSize;
        const std::string prefix = kind == Request::kInput ? "ioctl (GINPUT): " : "";
        // fail sets errno and the error text; input requests prefix it, giving for example "ioctl
        // (GINPUT): " followed by the strerror text.
        const auto fail = [&](int number) {
            errno = number;
            *error = prefix + std::strerror(number);
            return -1;
        };
        {
            std::unique_lock lock(mutex);
            if (!Live(key)) {
                return fail(ENODEV);
            }
            Node& node = *key.node;
            // Traffic is counted before the checks, so rejected and failed requests show up in it
            // too.
            if (kind == Request::kInput) {
                ++node.traffic.inputRequests;
            } else if (setReport) {
                ++node.traffic.setReports;
            } else {
                ++node.traffic.hidWrites;
            }
            // Only full-size reports that start with the report id are accepted; anything else is
            // logged in malformed and fails with EINVAL.
            if (length != kHidReportSize) {
                node.traffic.malformed.push_back("a report of " + std::to_string(length) + " bytes");
                return fail(EINVAL);
            }
            if (data[0] != kHidReportId) {
                node.traffic.malformed.push_back("report id " + std::to_string(data[0]));
                return fail(EINVAL);
            }
            // An armed failure answers with its errno while its count lasts; for a kind never
            // armed, operator[] adds an entry with count 0, which fails nothing.
            if (auto& [number, count] = node.failures[kind]; count > 0) {
                --count;
                return fail(number);
            }
            // From here the request counts as inside, and every way out below takes it off again.
            ++inside;
            // A hang fires once because erase disarms it. The request then waits with the lock
            // released until Release is called or its handle dies through Unplug, Reset or the
            // unit leaving, in which case it fails with ENODEV.
            if (node.hangArmed.erase(kind) > 0) {
                node.hanging = true;
                changed.notify_all();
                changed.wait(lock, [&] { return node.released || !Live(key); });
                node.hanging = false;
                node.released = false;
                if (!Live(key)) {
                    --inside;
                    changed.notify_all();
                    return fail(ENODEV);
                }
            }
            if (kind == Request::kInput && node.shortCount > 0) {
                --node.shortCount;
                keep = node.shortBytes;
            }
            // The endpoint is called outside the lock, so it can report presence back through
            // Presence without deadlock.
            endpoint = node.endpoint;
        }
        int result = static_cast<int>(length);
        if (kind == Request::kOutput) {
            endpoint->OnOutputReport(HidReportView(data, kHidReportSize));
        } else {
            HidReport answer{};
            // The first byte is forced to the report id, then only keep bytes are copied: the full
            // report, unless a shortening is pending.
            if (endpoint->OnInputReportRequest(answer)) {
                answer[0] = kHidReportId;
                std::copy_n(answer.begin(), keep, data);
                result = static_cast<int>(keep);
            } else {
                result = fail(ETIMEDOUT);  // the unit never answered the control transfer
            }
        }
        {
            std::lock_guard lock(mutex);
            --inside;
        }
        changed.notify_all();
        return result;
    }

    // 0 when path may be opened now, else the errno an open gets.
    int OpenErrno(const std::string& path) const {
        // ENOENT when no plugged node has the path or its unit is away, EACCES when the node was
        // made unopenable.
        const std::shared_ptr<Node> node = Find(path);
        if (!node || !node->present) {
            return ENOENT;
        }
        return node->setup.openable ? 0 : EACCES;
    }
};

State& TheState() {
    static State* state = new State;  // never destroyed: threads left hanging by a test may still look
    return *state;
}

}  // namespace

FakeHidraw& FakeHidraw::Get() {
    static FakeHidraw fake;
    return fake;
}

// Empties the node list and starts a new epoch, so every earlier handle and fd stops being live
// and held requests wake to fail with ENODEV. Paths are numbered from /dev/hidraw0 again and the
// switches go back to their defaults. Watchers stay registered, and endpoints are detached after
// the lock is released.
void FakeHidraw::Reset() {
    State& s = TheState();
    std::vector<std::shared_ptr<Node>> old;
    {
        std::lock_guard lock(s.mutex);
        old.swap(s.nodes);
        ++s.epoch;
        s.nextNumber = 0;
        s.setReportKnown = true;
        s.udevRunning = true;
        s.fds.clear();
        s.globalError = L"Success";
    }
    s.changed.notify_all();
    for (const auto& node : old) {
        node->endpoint->AttachHost(nullptr);
    }
}

// Paths are numbered /dev/hidraw0, /dev/hidraw1 and so on in plugging order since the last Reset.
// The node starts present only if the endpoint says so, and no arrival is announced.
std::string FakeHidraw::Plug(std::shared_ptr<HidEndpoint> endpoint, NodeSetup setup) {
    State& s = TheState();
    auto node = std::make_shared<Node>();
    node->endpoint = endpoint;
    node->setup = std::move(setup);
    {
        std::lock_guard lock(s.mutex);
        node->path = "/dev/hidraw" + std::to_string(s.nextNumber++);
        node->epoch = s.epoch;
        node->present = endpoint->Present();
        s.nodes.push_back(node);
    }
    // The host is attached after the node is listed, so the endpoint's later leave and return
    // calls find it.
    endpoint->AttachHost(&s);
    return node->path;
}

// An unknown or already unplugged path is ignored. A removal is announced only if the unit was
// present, so a unit that had already left is not announced twice.
void FakeHidraw::Unplug(const std::string& path) {
    State& s = TheState();
    std::shared_ptr<Node> node;
    bool wasPresent = false;
    {
        std::lock_guard lock(s.mutex);
        node = s.Find(path);
        if (!node) {
            return;
        }
        wasPresent = node->present;
        node->plugged = false;
        ++node->generation;
    }
    s.changed.notify_all();
    node->endpoint->AttachHost(nullptr);
    if (wasPresent) {
        s.Announce(false, path, node->endpoint->Identity());
    }
}

void FakeHidraw::SetOpenable(const std::string& path, bool openable) {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    if (const auto node = s.Find(path)) {
        node->setup.openable = openable;
    }
}

void FakeHidraw::SetSetReportKnown(bool known) {
    std::lock_guard lock(TheState().mutex);
    TheState().setReportKnown = known;
}

void FakeHidraw::SetUdevRunning(bool running) {
    std::lock_guard lock(TheState().mutex);
    TheState().udevRunning = running;
}

// bytes is capped at a full report; count requests are used up either way.
void FakeHidraw::ShortenInputs(const std::string& path, std::size_t bytes, int count) {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    if (const auto node = s.Find(path)) {
        node->shortBytes = std::min(bytes, kHidReportSize);
        node->shortCount = count;
    }
}

// Replaces any failure already armed for this kind on the node.
void FakeHidraw::FailRequests(const std::string& path, Request kind, int error, int count) {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    if (const auto node = s.Find(path)) {
        node->failures[kind] = {error, count};
    }
}

void FakeHidraw::Hang(const std::string& path, Request kind) {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    if (const auto node = s.Find(path)) {
        node->hangArmed.insert(kind);
    }
}

// Frees a held request on any node with this path, plugged or not; a node that is not hanging is
// not marked, so a later hang is not released ahead of time.
void FakeHidraw::Release(const std::string& path) {
    State& s = TheState();
    {
        std::lock_guard lock(s.mutex);
        for (const auto& node : s.nodes) {
            if (node->path == path && node->hanging) {
                node->released = true;
            }
        }
    }
    s.changed.notify_all();
}

bool FakeHidraw::Hanging(const std::string& path) const {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    return std::any_of(s.nodes.begin(), s.nodes.end(),
                       [&](const auto& node) { return node->path == path && node->hanging; });
}

int FakeHidraw::RequestsInside() const {
    std::lock_guard lock(TheState().mutex);
    return TheState().inside;
}

// Sums every node in the list that had this path, unplugged ones included, so traffic survives an
// unplug until Reset.
FakeHidraw::Traffic FakeHidraw::TrafficOf(const std::string& path) const {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    Traffic total;
    for (const auto& node : s.nodes) {
        if (node->path == path) {
            total.setReports += node->traffic.setReports;
            total.hidWrites += node->traffic.hidWrites;
            total.inputRequests += node->traffic.inputRequests;
            total.malformed.insert(total.malformed.end(), node->traffic.malformed.begin(),
                                   node->traffic.malformed.end());
        }
    }
    return total;
}

int FakeHidraw::OpenHandles(const std::string& path) const {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    int handles = 0;
    for (const auto& node : s.nodes) {
        if (node->path == path) {
            handles += node->openHandles;
        }
    }
    return handles;
}

}  // namespace fake_hid

// ---------------------------------------------------------------------------------------------
// hidapi
// ---------------------------------------------------------------------------------------------

using fake_hid::HandleKey;
using fake_hid::Request;
using fake_hid::TheState;

// The device behind hidapi's handle: the key taken at open and the text of its last request's
// error.
struct hid_device_ {
    HandleKey key;
    std::wstring error = L"Success";
};

int hid_init(void) {
    return 0;
}

// Builds a calloc'd list of the plugged, present nodes in plugging order; a vendor or product id
// of 0 matches any. Only the path, ids, release number and bus type are filled in; the other
// fields stay zero.
hid_device_info* hid_enumerate(unsigned short vendor_id, unsigned short product_id) {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    hid_device_info* head = nullptr;
    hid_device_info** tail = &head;
    for (const auto& node : s.nodes) {
        const HidIdentity identity = node->endpoint->Identity();
        if (!node->plugged || !node->present || (vendor_id != 0 && identity.vendor != vendor_id) ||
            (product_id != 0 && identity.product != product_id)) {
            continue;
        }
        auto* info = static_cast<hid_device_info*>(std::calloc(1, sizeof(hid_device_info)));
        info->path = ::strdup(node->path.c_str());
        info->vendor_id = identity.vendor;
        info->product_id = identity.product;
        info->release_number = identity.version;
        info->bus_type = HID_API_BUS_USB;
        *tail = info;
        tail = &info->next;
    }
    return head;
}

void hid_free_enumeration(hid_device_info* devs) {
    while (devs != nullptr) {
        hid_device_info* next = devs->next;
        std::free(devs->path);
        std::free(devs);
        devs = next;
    }
}

// On failure it sets errno and the global error text. On success it clears that text and returns a
// handle tied to the node's current generation and the current epoch.
hid_device* hid_open_path(const char* path) {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    if (const int error = s.OpenErrno(path); error != 0) {
        errno = error;
        s.globalError = fake_hid::Wide(std::string("Failed to open a device with path '") + path +
                                       "': " + std::strerror(error));
        return nullptr;
    }
    const auto node = s.Find(path);
    ++node->openHandles;
    s.globalError = L"Success";
    return new hid_device_{{node, node->generation, s.epoch}};
}

void hid_close(hid_device* dev) {
    if (dev == nullptr) {
        return;
    }
    {
        auto& s = TheState();
        std::lock_guard lock(s.mutex);
        // The count goes down on the node even if it was unplugged since the open.
        --dev->key.node->openHandles;
    }
    delete dev;
}

namespace {
// errno is saved around the error-text update, so the caller sees the value Deliver set.
int DeviceRequest(hid_device* dev, Request kind, unsigned char* data, std::size_t length) {
    std::string error;
    const int result = TheState().Deliver(dev->key, kind, false, data, length, &error);
    const int saved = errno;
    dev->error = result < 0 ? fake_hid::Wide(error) : L"Success";
    errno = saved;
    return result;
}
}  // namespace

int hid_write(hid_device* dev, const unsigned char* data, size_t length) {
    // Copied because Deliver takes a writable buffer while hid_write receives a const one.
    std::vector<unsigned char> copy(data, data + length);
    return DeviceRequest(dev, Request::kOutput, copy.data(), length);
}

int hid_get_input_report(hid_device* dev, unsigned char* data, size_t length) {
    return DeviceRequest(dev, Request::kInput, data, length);
}

int hid_read_timeout(hid_device* dev, unsigned char*, size_t, int) {
    // The unit sends nothing unasked: there is never an interrupt report to read.
    std::lock_guard lock(TheState().mutex);
    // Returns 0 (nothing read) while the handle is live and -1 once it is dead.
    return TheState().Live(dev->key) ? 0 : -1;
}

// With a handle, the error of its last request; without one, the text left by the last
// hid_open_path.
const wchar_t* hid_error(hid_device* dev) {
    if (dev != nullptr) {
        return dev->error.c_str();
    }
    std::lock_guard lock(TheState().mutex);
    return TheState().globalError.c_str();
}

// ---------------------------------------------------------------------------------------------
// The hidraw calls
// ---------------------------------------------------------------------------------------------

namespace hidraw {

// Follows the open rules of hid_open_path, but the handle is a fake fd recorded in fds.
int OpenNode(const std::string& path) {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    if (const int error = s.OpenErrno(path); error != 0) {
        errno = error;
        return -1;
    }
    const auto node = s.Find(path);
    ++node->openHandles;
    const int fd = s.nextFd++;
    s.fds[fd] = {node, node->generation, s.epoch};
    return fd;
}

// Unknown fds are ignored.
void CloseNode(int fd) {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    if (const auto it = s.fds.find(fd); it != s.fds.end()) {
        --it->second.node->openHandles;
        s.fds.erase(it);
    }
}

// The kernel check comes first, so with setReportKnown off even a bad fd gets EINVAL. The delivery
// counts as a set-report in the node's traffic.
int SendOutputReport(int fd, std::span<const std::uint8_t> report) {
    auto& s = TheState();
    HandleKey key;
    {
        std::lock_guard lock(s.mutex);
        if (!s.setReportKnown) {
            errno = EINVAL;  // what kernels before 5.11 answer a read/write request they do not know
            return -1;
        }
        const auto it = s.fds.find(fd);
        if (it == s.fds.end()) {
            errno = EBADF;
            return -1;
        }
        key = it->second;
    }
    std::vector<std::uint8_t> copy(report.begin(), report.end());
    std::string error;
    return s.Deliver(key, Request::kOutput, true, copy.data(), copy.size(), &error);
}

// Returns 0 or the errno an open would get, without opening anything.
int ProbeOpen(const std::string& path) {
    std::lock_guard lock(TheState().mutex);
    return TheState().OpenErrno(path);
}

// Returns an empty string when no plugged node has the path.
std::string UsbPath(const std::string& path) {
    std::lock_guard lock(TheState().mutex);
    const auto node = TheState().Find(path);
    return node ? node->setup.usbPath : std::string();
}

namespace {
// Registers its own watcher_ for the object's lifetime; the list holds watcher_'s address, which
// stays fixed because WatchNodes hands the object out only through unique_ptr.
class FakeWatch final : public NodeWatch {
public:
    explicit FakeWatch(fake_hid::Watcher watcher) : watcher_(std::move(watcher)) {
        std::lock_guard lock(TheState().watchMutex);
        TheState().watchers.push_back(&watcher_);
    }
    ~FakeWatch() override {
        std::lock_guard lock(TheState().watchMutex);
        auto& watchers = TheState().watchers;
        watchers.erase(std::remove(watchers.begin(), watchers.end(), &watcher_), watchers.end());
    }

private:
    fake_hid::Watcher watcher_;
};
}  // namespace

// Returns null while udevRunning is false; otherwise the watch stays registered until it is
// destroyed.
std::unique_ptr<NodeWatch> WatchNodes(HidIdentity wanted, HidNotify arrival, HidNotify removal) {
    {
        std::lock_guard lock(TheState().mutex);
        if (!TheState().udevRunning) {
            return nullptr;
        }
    }
    return std::make_unique<FakeWatch>(fake_hid::Watcher{wanted, std::move(arrival), std::move(removal)});
}

}  // namespace hidraw
