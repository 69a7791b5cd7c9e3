// Thousands of random edits through the record setters while the link worker streams them to the
// simulated unit; once nothing is queued or pending, the unit's memory must hold every byte the
// program sends of its live image, and no value may have arrived after a later one of the same
// item. SOAK_EDITS sets the number of edits (default 20,000).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <mutex>
#include <ostream>
#include <random>
#include <string>

#include "link/SessionTestSupport.h"
#include "model/BlockLayout.h"
#include "model/KTV_Data.h"
#include "model/LinkGroupTable.h"

using namespace session_test;

namespace {

int SoakEdits() {
    if (const char* text = std::getenv("SOAK_EDITS")) {
        return std::max(1, std::atoi(text));
    }
    return 20000;
}

constexpr std::size_t kMusicBlock = ImageLayout::kMusic;

std::size_t ItemOffset(int item) {
    return static_cast<std::size_t>(item) * InBlock::kItemSize;
}

int Word(const ImageBytes& image, std::size_t offset) {
    return image[offset] | (image[offset + 1] << 8);
}

Bytes LiveBytes(std::size_t offset, std::size_t size) {
    ModelLock lock(ModelMutex());
    const auto live = TheDeviceImage().Live().subspan(offset, size);
    return Bytes(live.begin(), live.end());
}

// One random edit of the kind a panel makes, on a random output (and through it on its group).
class RandomEditor {
public:
    RandomEditor(CKTV_Data& data, unsigned seed) : data_(data), random_(seed) {}

    void EditOnce() {
        const int channel = Pick(0, kOutputChannels - 1);
        CKTV_OutData& out = data_.GetOutput(channel);
        switch (Pick(0, 17)) {
            case 0:
                out.SetGain(static_cast<std::int16_t>(Pick(0, 60)));
                break;
            case 1:  // delays only grow, so a value arriving after a later one shows
                out.SetDelay(Grown(out.GetDelay()));
                break;
            case 2:
                out.SetOn(static_cast<std::uint8_t>(Pick(0, 1)));
                break;
            case 3:
                out.SetPhase(static_cast<std::uint8_t>(Pick(0, 1)));
                break;
            case 4:
                out.SetEQMode(static_cast<std::uint8_t>(Pick(0, 1)));
                break;
            case 5:
                out.GetBand(Pick(0, 30)).SetGainCode(Pick(0, kGainCodeMax));
                break;
            case 6:
                out.GetBand(Pick(0, 30)).SetFrequency(Pick(20, 20000), true);
                break;
            case 7:
                out.GetBand(Pick(0, 30)).SetBandwidthCode(Pick(4, 295));
                break;
            case 8:
                EditCrossover(out);
                break;
            case 9: {
                CKTV_OutData::MixLevels levels = out.GetMix();
                levels[static_cast<std::size_t>(Pick(0, 11))] = static_cast<std::uint8_t>(Pick(0, 100));
                Pick(0, 1) ? out.SetMixA(levels) : out.SetMixB(levels);
                break;
            }
            case 10:
                out.SetLimitThreshold(static_cast<std::int16_t>(Pick(0, 360)));
                out.SetLimitAttack(static_cast<std::uint8_t>(Pick(0, 106)));
                out.SetLimitRelease(static_cast<std::uint8_t>(Pick(0, 5)));
                break;
            case 11:
                out.SetName(NextName());
                break;
            case 12:
                TheDeviceImage().SetMasterVolume(Pick(0, 60));
                data_.SetMasterVolumePending(1);
                break;
            case 13:  // linking on: two outputs share a group
                LinkGroups().SetGroup(Pick(0, kOutputChannels - 1), Pick(0, 3));
                break;
            case 14:  // and off again
                for (int c = 0; c < kOutputChannels; ++c) {
                    LinkGroups().SetGroup(c, c);
                }
                break;
            case 15:
                EditMusicInput();
                break;
            case 16:
                data_.GetMusic(0).SetDelay(Grown(data_.GetMusic(0).GetDelay()));
                break;
            default:
                out.GetBand(Pick(0, 30)).SetBypass(Pick(0, 1));
                break;
        }
    }

private:
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    std::int16_t Grown(int delay) {
        return static_cast<std::int16_t>(std::min(kDelayMax, delay + Pick(1, 4)));
    }

    // The music input's items the program streams on its own: the basic item and the gate.
    void EditMusicInput() {
        CMusic_InData& music = data_.GetMusic(0);
        switch (Pick(0, 3)) {
            case 0:
                music.SetGain(static_cast<std::int16_t>(Pick(0, kInputGainOffset)));
                break;
            case 1:
                music.SetOn(static_cast<std::uint8_t>(Pick(0, 1)));
                break;
            case 2:
                music.SetPhase(static_cast<std::uint8_t>(Pick(0, 1)));
                break;
            default:
                music.SetGate(static_cast<std::uint8_t>(Pick(0, kGateOffset)));
                break;
        }
    }

    void EditCrossover(CKTV_OutData& out) {
        CFilter& filter = Pick(0, 1) ? out.GetEQ().GetHighPass() : out.GetEQ().GetLowPass();
        switch (Pick(0, 2)) {
            case 0:
                filter.SetFrequency(Pick(20, 20000), true);
                break;
            case 1:
                filter.SetSlope(Pick(0, 7), true);
                break;
            default:
                filter.SetFamily(Pick(0, 2), true);
                break;
        }
    }

    // Names only grow: "~" sorts after every default name, then a counter shared by all outputs.
    std::string NextName() {
        const std::string digits = std::to_string(std::min(++names_, 99999));
        return "~" + std::string(5 - digits.size(), '0') + digits;
    }

    CKTV_Data& data_;
    std::mt19937 random_;
    int names_ = 0;
};

// Watches every write the unit applies. The editor only ever grows two things: delays (in the
// basic item of every output and of the music input) and output names (their own item, from one
// counter for all outputs). Either going down means a value of the same item arrived after a later
// one.
class OrderWatch {
public:
    explicit OrderWatch(SimulatedUnit& unit) : unit_(unit) {
        unit_.WithMemory([this](UnitMemory& memory) { Take(*memory.Image(0), false); });
        unit_.SetWriteObserver(
            [this](const UnitCommand&, const UnitMemory& memory) { Take(*memory.Image(0), true); });
    }
    ~OrderWatch() { unit_.SetWriteObserver({}); }
    OrderWatch(const OrderWatch&) = delete;
    OrderWatch& operator=(const OrderWatch&) = delete;

    std::vector<std::string> Faults() const {
        std::lock_guard lock(mutex_);
        return faults_;
    }

private:
    static constexpr std::size_t kDelays = kOutputChannels + 1;  // the outputs, then the music input

    static std::string Travelling(const ImageBytes& image, int channel) {
        const auto from =
            image.begin() + static_cast<std::ptrdiff_t>(OutputBlockOffset(channel) + OutBlock::kName);
        const auto to =
            image.begin() + static_cast<std::ptrdiff_t>(OutputBlockOffset(channel) + OutBlock::kSendSize);
        return std::string(from, to);
    }

    void Take(const ImageBytes& image, bool check) {
        std::lock_guard lock(mutex_);
        for (std::size_t i = 0; i < kDelays; ++i) {
            const int delay = i < kOutputChannels
                                  ? Word(image, OutputBlockOffset(static_cast<int>(i)) + OutBlock::kDelay)
                                  : Word(image, kMusicBlock + InBlock::kDelay);
            if (check && delay < delays_[i]) {
                Fault((i < kOutputChannels ? "output " + std::to_string(i) : std::string("music")) +
                      " delay went from " + std::to_string(delays_[i]) + " back to " + std::to_string(delay));
            }
            delays_[i] = delay;
        }
        for (int c = 0; c < kOutputChannels; ++c) {
            std::string name = Travelling(image, c);
            std::string& last = names_[static_cast<std::size_t>(c)];
            if (check && name < last) {
                Fault("output " + std::to_string(c) + " name went from \"" + last.c_str() + "\" back to \"" +
                      name.c_str() + "\"");
            }
            last = std::move(name);
        }
    }

    void Fault(std::string text) {
        if (faults_.size() < 10) {
            faults_.push_back(std::move(text));
        }
    }

    SimulatedUnit& unit_;
    mutable std::mutex mutex_;
    std::array<int, kDelays> delays_{};
    std::array<std::string, kOutputChannels> names_;
    std::vector<std::string> faults_;
};

struct SoakCase {
    const char* name;
    UnitFaults faults;
};

// Test names and failures show the case by its name.
void PrintTo(const SoakCase& c, std::ostream* out) {
    *out << c.name;
}

class SoakTest : public ::testing::TestWithParam<SoakCase>, public SimulatedSession {
protected:
    // Drains until a whole round passes without a single write: nothing queued, nothing pending.
    // Each round first leaves the worker an idle stretch, because it asks the records for their
    // changes only when the queue is empty; a fence pushed at once would keep it from asking.
    // How long that takes depends on the platform's waits (under Wine several times Linux's), so
    // the bound is on writes, not rounds: every item holds at most one pending change, and a
    // frequency reaches any target from any other in at most 11 octave steps.
    void DrainUntilQuiet() {
        constexpr int kItemsPerOutput = OutBlock::kNameItem + 1;
        constexpr int kWriteBudget = kOutputChannels * kItemsPerOutput * 11 + 8;
        int written = 0;
        while (written <= kWriteBudget) {
            const int before = unit->FramesReceived();
            rig.PumpFor(20ms);
            ASSERT_TRUE(rig.Drain());
            const auto fresh = static_cast<std::size_t>(unit->FramesReceived() - before);
            const auto log = unit->Frames();  // the most recent frames only
            if (fresh > log.size()) {
                written += static_cast<int>(fresh);
                continue;
            }
            int writes = 0;
            for (std::size_t i = log.size() - fresh; i < log.size(); ++i) {
                writes += log[i][4] == kClassWrite;
            }
            if (writes == 0) {
                return;
            }
            written += writes;
        }
        FAIL() << "edits kept coming: " << written << " writes after the last edit";
    }
};

TEST_P(SoakTest, EveryEditReachesTheUnit) {
    session.OnConnectButton();
    ASSERT_TRUE(rig.PumpUntilOnline());
    unit->SetFaults(GetParam().faults);
    const OrderWatch order(*unit);

    RandomEditor editor(rig.doc.GetData(), 20261212);
    const int edits = SoakEdits();
    for (int i = 0; i < edits; ++i) {
        editor.EditOnce();
        if (i % 20 == 19) {  // the user-interface thread gets its messages between bursts of edits
            rig.PumpFor(1ms);
        }
    }
    DrainUntilQuiet();
    ASSERT_TRUE(session.Connected());
    EXPECT_TRUE(frontEnd.shown.empty());

    for (int c = 0; c < kImageOutputs; ++c) {
        SCOPED_TRACE(c);
        const Bytes live = LiveBytes(OutputBlockOffset(c), kOutputBlockSentSize);
        const Bytes inUnit = UnitBytes(0, OutputBlockOffset(c), kOutputBlockSentSize);
        for (std::size_t i = 0; i < live.size(); ++i) {
            EXPECT_EQ(live[i], inUnit[i]) << "output " << c << " byte " << i;
        }
    }
    // Of the music input the program streams the basic item and the gate.
    for (const int item : {InBlock::kBasicItem, InBlock::kGateItem}) {
        SCOPED_TRACE(item);
        const std::size_t offset = kMusicBlock + ItemOffset(item);
        EXPECT_EQ(LiveBytes(offset, InBlock::kItemSize), UnitBytes(0, offset, InBlock::kItemSize));
    }
    for (const std::string& fault : order.Faults()) {
        ADD_FAILURE() << fault;
    }
    int unitVolume = -1;
    unit->WithMemory([&](UnitMemory& memory) { unitVolume = memory.MasterVolume(); });
    EXPECT_EQ(unitVolume, TheDeviceImage().MasterVolume());
}

UnitFaults SendAgainEveryFifth() {
    UnitFaults faults;
    faults.sendAgainEvery = 5;
    return faults;
}

UnitFaults SplitReplies() {
    UnitFaults faults;
    faults.splitReplyAt = 3;
    return faults;
}

INSTANTIATE_TEST_SUITE_P(Units, SoakTest,
                         ::testing::Values(SoakCase{"Healthy", {}},
                                           SoakCase{"SendAgainEveryFifthWrite", SendAgainEveryFifth()},
                                           SoakCase{"ReplySplitAcrossReports", SplitReplies()}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
