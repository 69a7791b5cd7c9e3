#pragma once

#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "link/ConnectionSession.h"
#include "link/EventQueue.h"
#include "link/ProcessClaimStore.h"
#include "link/SessionFrontEnd.h"
#include "link/SimulatedBus.h"
#include "link/VirtualClock.h"
#include "model/CommandFrame.h"
#include "model/DataDefine.h"
#include "model/DeviceImage.h"
#include "model/ModelMutex.h"
#include "model/ZT350Doc.h"
#include "sim/SimulatedUnit.h"
#include "support/TestEnvironment.h"

// The queue and lock of a session, for a test that stands in for the firmware sender.
struct SessionQueue {
    static KTVCommand& Of(ConnectionSession& session) { return session.Command(); }
    static std::recursive_mutex& LockOf(ConnectionSession& session) { return session.LinkLock(); }
};

namespace session_test {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

inline constexpr std::uint32_t kClockSpeedUp = 100;
inline constexpr auto kPatience = 30000ms;  // real time; generous for sanitizer builds

// Records what the session shows and answers its questions as a test tells it to.
class RecordingFrontEnd : public SessionFrontEnd {
public:
    void ShowMessage(SessionText text) override { shown.push_back(text); }
    void ShowFailure(SessionText text, std::string_view detail) override {
        details.emplace_back(detail);
        ShowMessage(text);
    }
    bool AskOkCancel(SessionText text) override {
        asked.push_back(text);
        return answerYes;
    }
    bool AskYesNo(SessionText text) override {
        asked.push_back(text);
        return answerYes;
    }
    std::optional<std::string> ChooseFile(FileDialog dialog) override {
        dialogs.push_back(dialog);
        return chosenFile;
    }
    std::optional<std::string> AskSlotName(int slot, const std::string& prefill) override {
        namePrompts.emplace_back(slot, prefill);
        return slotName;
    }
    void ShowConnectState(bool connected) override { connectStates.push_back(connected); }
    void ShowBusy(BusyMode mode) override {
        busyModes.push_back(mode);
        busyShown = true;
    }
    void HideBusy() override {
        busyShown = false;
        ++hides;
    }
    void SetTransferRange(int maximum) override { transferRanges.push_back(maximum); }
    void SetTransferPosition(int position) override { transferPositions.push_back(position); }
    void SetViewProgressRange(int maximum) override { viewRanges.push_back(maximum); }
    void RefreshAll() override { ++refreshes; }
    void RefreshSlotNames() override { ++slotNameRefreshes; }
    void ShowProgramName() override { ++programNameShows; }
    void SetSlotLabel(int slot, const std::string& label) override { labels.emplace_back(slot, label); }
    void ShowFileTitle(const std::string& title) override { titles.push_back(title); }
    void ShowUpgradeStatus(std::string_view text) override { statuses.emplace_back(text); }
    void SetUpgradeRange(int maximum) override { upgradeRanges.push_back(maximum); }
    void SetUpgradeProgress(int position) override { upgradePositions.push_back(position); }
    void ShowUpdatePath(const std::string& path) override { updatePaths.push_back(path); }

    // Answers.
    bool answerYes = true;
    std::optional<std::string> chosenFile;
    std::optional<std::string> slotName;

    // What happened.
    std::vector<SessionText> shown;
    std::vector<std::string> details;  // the reasons given with failure notices
    std::vector<SessionText> asked;
    std::vector<FileDialog> dialogs;
    std::vector<std::pair<int, std::string>> namePrompts;
    std::vector<bool> connectStates;
    std::vector<BusyMode> busyModes;
    bool busyShown = false;
    int hides = 0;
    std::vector<int> transferRanges;
    std::vector<int> transferPositions;
    std::vector<int> viewRanges;
    int refreshes = 0;
    int slotNameRefreshes = 0;
    int programNameShows = 0;
    std::vector<std::pair<int, std::string>> labels;
    std::vector<std::string> titles;
    std::vector<std::string> statuses;
    std::vector<int> upgradeRanges;
    std::vector<int> upgradePositions;
    std::vector<std::string> updatePaths;
};

// Puts the process-wide model back to its start-up state around a test.
struct ModelReset {
    ModelReset() { Reset(); }
    ~ModelReset() { Reset(); }
    static void Reset() {
        TheDeviceImage().SetMessageSink(nullptr);
        ResetModelGlobals();
        TheDeviceImage().InitImage();
    }
};

// One view's worth of parts around a session: its document, front end, message queue and a
// claim store, on a bus of the test's choice and a virtual clock.
class SessionRig {
public:
    SessionRig(HidBus& bus, VirtualClock& clock, ClaimStore& claims)
        : session(bus, clock, doc, claims, frontEnd, messages) {}

    // Delivers posted messages, as the user-interface thread does, until done() holds (checked
    // after every message and at least every few milliseconds). False when the real-time limit
    // passed first.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = kPatience) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            if (const auto event = messages.Take(2ms)) {
                session.OnEvent(*event);
            }
        }
        return true;
    }

    // Delivers what is posted within the given real time.
    void PumpFor(std::chrono::milliseconds span) {
        const auto end = std::chrono::steady_clock::now() + span;
        PumpUntil([&] { return std::chrono::steady_clock::now() > end; }, span + 1000ms);
    }

    // Connected, read back and applied, with nothing left in the transfer.
    bool PumpUntilOnline() {
        return PumpUntil([this] {
            return g_nOnline.load() == 1 && session.Connected() && !session.Busy() &&
                   !session.DeviceName().empty();
        });
    }

    // Every packet queued so far has been answered: a poll marked to end a sequence on any reply
    // goes last, and its TransferDone hides the transfer window once more.
    bool Drain() {
        const int hides = frontEnd.hides;
        session.QueueFence();
        return PumpUntil([&] { return frontEnd.hides > hides || !session.Connected(); }) &&
               session.Connected();
    }

    CZT350Doc doc;
    RecordingFrontEnd frontEnd;
    EventQueue messages;
    ConnectionSession session;
};

// A session with its own simulated unit on a simulated bus.
class SimulatedSession {
public:
    SimulatedSession() {
        unit->SetRestartDelay(1000ms);
        path = bus.Plug(unit);
    }
    ~SimulatedSession() { rig.session.Link().StopLink(); }

    // The unit's bytes of one slot (0 live, 1..6 stored).
    Bytes UnitBytes(int slot, std::size_t offset, std::size_t size) {
        Bytes bytes;
        unit->WithMemory([&](UnitMemory& memory) {
            const ImageBytes* image = memory.Image(slot);
            bytes.assign(image->begin() + static_cast<std::ptrdiff_t>(offset),
                         image->begin() + static_cast<std::ptrdiff_t>(offset + size));
        });
        return bytes;
    }

    // Command frames the unit received with this class, block type and item code.
    int FramesLike(int commandClass, int blockType, int code) {
        int count = 0;
        for (const auto& frame : unit->Frames()) {
            if (frame[4] == commandClass && frame[7] == blockType && frame[8] == code) {
                ++count;
            }
        }
        return count;
    }

    ModelReset reset;
    VirtualClock clock{kClockSpeedUp};
    ProcessClaimStore claims;
    SimulatedBus bus;
    std::shared_ptr<SimulatedUnit> unit = std::make_shared<SimulatedUnit>(&clock);
    std::string path;
    SessionRig rig{bus, clock, claims};
    ConnectionSession& session = rig.session;
    RecordingFrontEnd& frontEnd = rig.frontEnd;
};

// Points XDG_CONFIG_HOME at a fresh folder for one test.
class ConfigFolder {
public:
    ConfigFolder() {
        path_ = test_environment::FreshFolder("dspcfg");
        if (const char* old = ::getenv("XDG_CONFIG_HOME")) {
            saved_ = old;
        }
        test_environment::Set("XDG_CONFIG_HOME", path_.string());
    }
    ~ConfigFolder() {
        if (saved_) {
            test_environment::Set("XDG_CONFIG_HOME", *saved_);
        } else {
            test_environment::Unset("XDG_CONFIG_HOME");
        }
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
    std::optional<std::string> saved_;
};

}  // namespace session_test
