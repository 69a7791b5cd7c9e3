/*
 * Names an edit by comparing the program states before and after it. Every changed channel must
 * have changed the same items, so a linked edit reads as one, and a speaker-type change then names
 * the action outright. Otherwise a single changed item is named by the one field in it that
 * changed on every such channel, else by the item itself, with "several changes" when no single
 * name fits.
 */
#include "model/ActionNames.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "model/BlockLayout.h"

namespace action_names {

namespace {

// A byte range from..to, end excluded, with its English and Chinese names; band ranges count from
// the band's first byte, basic and crossover ranges from the start of the channel block.
struct Field {
    std::size_t from;
    std::size_t to;
    std::string_view en;
    std::string_view zh;
};

// The fields of a band, of the basic item and of the crossover item, with their names.
constexpr std::array<Field, 3> kBandFields = {{
    {BandLayout::kFreq, BandLayout::kGainWord, "frequency", "频率"},
    {BandLayout::kGainWord, BandLayout::kBandwidth, "gain", "增益"},
    {BandLayout::kBandwidth, BandLayout::kSlope, "Q", "Q值"},
}};
constexpr std::array<Field, 5> kBasicFields = {{
    {OutBlock::kOn, OutBlock::kPhase, "channel on/off", "通道开关"},
    {OutBlock::kPhase, OutBlock::kGain, "polarity", "相位"},
    {OutBlock::kGain, OutBlock::kDelay, "channel gain", "通道增益"},
    {OutBlock::kDelay, OutBlock::kEQMode, "delay", "延时"},
    {OutBlock::kEQMode, OutBlock::kCrossover, "EQ mode", "EQ模式"},
}};
constexpr std::array<Field, 2> kCrossoverFields = {{
    {OutBlock::kCrossover, OutBlock::kCrossover + XoverLayout::kLowPassFreq, "high-pass", "高通"},
    {OutBlock::kCrossover + XoverLayout::kLowPassFreq, OutBlock::kMix, "low-pass", "低通"},
}};

struct ItemName {
    int item;
    std::string_view en;
    std::string_view zh;
};
constexpr std::array<ItemName, 6> kItemNames = {{
    {OutBlock::kBasicItem, "channel settings", "通道设置"},
    {OutBlock::kCrossoverItem, "crossover", "分频"},
    {OutBlock::kMixItemA, "mixer", "混音"},
    {OutBlock::kMixItemB, "mixer", "混音"},
    {OutBlock::kLimiterItem, "limiter", "限幅器"},
    {OutBlock::kNameItem, "channel name", "通道名称"},
}};

const ActionName kSeveral{"several changes", "多项更改"};

bool Same(ConstOutBlockSpan a, ConstOutBlockSpan b, std::size_t from, std::size_t to) {
    return std::equal(a.begin() + static_cast<std::ptrdiff_t>(from),
                      a.begin() + static_cast<std::ptrdiff_t>(to),
                      b.begin() + static_cast<std::ptrdiff_t>(from));
}

// The one field of `fields` that changed on every changed channel, or nothing.
template <std::size_t N>
const Field* OnlyField(const std::array<Field, N>& fields, const ProgramState& before,
                       const ProgramState& after, const std::vector<int>& channels, std::size_t base) {
    const Field* only = nullptr;
    for (const Field& field : fields) {
        for (const int c : channels) {
            if (!Same(before.Channel(c), after.Channel(c), base + field.from, base + field.to)) {
                // A second field differing, on the same channel or another, means no single field
                // names the edit; the same field differing on several channels keeps it.
                if (only != nullptr && only != &field) {
                    return nullptr;
                }
                only = &field;
            }
        }
    }
    return only;
}

}  // namespace

ActionName Of(const ProgramState& before, const ProgramState& after) {
    std::vector<int> channels;
    std::vector<int> items;
    for (int c = 0; c < kOutputChannels; ++c) {
        const std::vector<int> changed = ProgramState::ChangedItems(before, after, c);
        if (changed.empty()) {
            continue;
        }
        // A channel whose set of changed items differs from the earlier ones ends the naming at
        // once, before speaker types are looked at.
        if (!channels.empty() && changed != items) {
            return kSeveral;
        }
        channels.push_back(c);
        items = changed;
    }
    // Speaker types are compared apart from the channel items and outrank any item change found
    // above.
    bool speakerTypes = false;
    for (int c = 0; c < kOutputChannels; ++c) {
        speakerTypes = speakerTypes || before.SpeakerType(c) != after.SpeakerType(c);
    }
    if (speakerTypes) {
        return kSpeakerType;
    }
    // Zero changed items also lands here, so an edit that changed no item and no speaker type is
    // named several changes.
    if (items.size() != 1) {
        return kSeveral;
    }
    const int item = items.front();
    if (item < OutBlock::kBandCount) {
        // Items 0..30 are the bands; item 6 starts at byte 6 x 8 = 48 of the block and is shown as
        // band 7.
        const std::size_t base = static_cast<std::size_t>(item) * OutBlock::kItemSize;
        const Field* field = OnlyField(kBandFields, before, after, channels, base);
        const std::string number = std::to_string(item + 1);
        if (field == nullptr) {
            return {"band " + number, "频段" + number};
        }
        return {"band " + number + " " + std::string(field->en), "频段" + number + std::string(field->zh)};
    }
    // Only the basic and crossover items are split into fields; the crossover splits at byte 260,
    // the low-pass frequency, into high-pass and low-pass halves.
    const Field* field = item == OutBlock::kBasicItem ? OnlyField(kBasicFields, before, after, channels, 0)
                         : item == OutBlock::kCrossoverItem
                             ? OnlyField(kCrossoverFields, before, after, channels, 0)
                             : nullptr;
    if (field != nullptr) {
        return {std::string(field->en), std::string(field->zh)};
    }
    // Items 33 and 34 share the name mixer, as the twelve mix levels span both.
    for (const ItemName& name : kItemNames) {
        if (name.item == item) {
            return {std::string(name.en), std::string(name.zh)};
        }
    }
    return kSeveral;
}

}  // namespace action_names
