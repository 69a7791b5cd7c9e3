/*
 * Gives the bus tests one interface over three bus kinds: MakeUnitBus picks a wrapper, and each
 * wrapper owns the bus under test and sends Plug and Unplug to the simulated bus itself or to the
 * process-wide fake that the real bus code reaches. Fake-backed wrappers reset the fake before
 * their bus is built and again when they go, so each test starts and ends with no endpoints.
 */
#include "link/UnitBuses.h"

#include "link/FakeHidraw.h"
#include "link/FakeWin32Hid.h"
#include "link/HidapiBus.h"
#include "link/SimulatedBus.h"
#include "link/Win32HidBus.h"

namespace link_test {
namespace {

// Plug and Unplug act on the same bus the tests read, so no fake is involved.
class SimulatedUnitBus final : public UnitBus {
public:
    HidBus& Bus() override { return bus_; }
    std::string Plug(std::shared_ptr<HidEndpoint> endpoint) override {
        return bus_.Plug(std::move(endpoint));
    }
    void Unplug(const std::string& path) override { bus_.Unplug(path); }

private:
    SimulatedBus bus_;
};

class HidrawUnitBus final : public UnitBus {
public:
    // Fresh runs inside the member initializer, so the fake is emptied before bus_ is constructed;
    // it then hands the bus the identity it is to look for.
    explicit HidrawUnitBus(HidOutputMode mode) : bus_(Fresh(), mode, kTestPollInterval) {}
    // The fake lets its endpoints go with the bus, as a simulated bus does: a unit timing its
    // restart on a test's clock must not outlive the clock.
    ~HidrawUnitBus() override {
        // Watching stops before the fake is reset, so no arrival or removal check runs while its
        // endpoints are dropped.
        bus_.Unwatch();
        fake_hid::FakeHidraw::Get().Reset();
    }
    HidBus& Bus() override { return bus_; }
    std::string Plug(std::shared_ptr<HidEndpoint> endpoint) override {
        return fake_hid::FakeHidraw::Get().Plug(std::move(endpoint));
    }
    void Unplug(const std::string& path) override { fake_hid::FakeHidraw::Get().Unplug(path); }

private:
    static HidIdentity Fresh() {
        fake_hid::FakeHidraw::Get().Reset();
        return kUnitIdentity;
    }

    HidapiBus bus_;
};

// Windows writes reports with HidD_SetOutputReport only: the output mode is not its to choose.
class Win32UnitBus final : public UnitBus {
public:
    Win32UnitBus() : bus_(Fresh(), kTestPollInterval) {}
    ~Win32UnitBus() override {
        bus_.Unwatch();
        fake_win32hid::FakeWin32Hid::Get().Reset();
    }
    HidBus& Bus() override { return bus_; }
    std::string Plug(std::shared_ptr<HidEndpoint> endpoint) override {
        return fake_win32hid::FakeWin32Hid::Get().Plug(std::move(endpoint));
    }
    void Unplug(const std::string& path) override { fake_win32hid::FakeWin32Hid::Get().Unplug(path); }

private:
    static HidIdentity Fresh() {
        fake_win32hid::FakeWin32Hid::Get().Reset();
        return kUnitIdentity;
    }

    Win32HidBus bus_;
};

}  // namespace

// kSimulated, and any value outside the three cases, reaches the simulated bus; mode matters only
// to hidraw.
std::unique_ptr<UnitBus> MakeUnitBus(BusKind kind, HidOutputMode mode) {
    switch (kind) {
        case BusKind::kHidraw:
            return std::make_unique<HidrawUnitBus>(mode);
        case BusKind::kWin32:
            return std::make_unique<Win32UnitBus>();
        case BusKind::kSimulated:
            break;
    }
    return std::make_unique<SimulatedUnitBus>();
}

std::string BusKindName(BusKind kind) {
    // Indexed by the enum's value, so the names must stay in the order BusKind declares its
    // members.
    constexpr const char* kNames[] = {"Simulated", "Hidraw", "Win32"};
    return kNames[static_cast<int>(kind)];
}

}  // namespace link_test
