/*
 * Owns one output record per channel, built in channel order from the style table and kept
 * registered in the process-wide link group table. The constructor gives each record its colours,
 * name, EQ bands and channel number. It then puts every channel in its own group, pointing at its
 * record. The destructor clears those table pointers so the table never keeps a pointer to a freed
 * record. All of this runs under the model lock.
 */
#include "model/KTV_OutRoute.h"

#include <cassert>

#include "model/LinkGroupTable.h"
#include "model/ModelMutex.h"

const std::array<CKTV_OutRoute::ChannelStyle, CKTV_OutRoute::kChannels>& CKTV_OutRoute::Styles() {
    // Built once on first call and shared; the array index is the channel number.
    static constexpr std::array<ChannelStyle, kChannels> kStyles = {{
        {"FL", MakeColorRef(255, 14, 198), MakeArgb(255, 255, 14, 198), 9},
        {"FR", MakeColorRef(255, 0, 0), MakeArgb(255, 255, 0, 0), 8},
        {"SL", MakeColorRef(255, 127, 39), MakeArgb(255, 255, 127, 39), 7},
        {"SR", MakeColorRef(255, 180, 0), MakeArgb(255, 255, 180, 0), 9},
        {"Center", MakeColorRef(0, 255, 0), MakeArgb(255, 0, 255, 0), 8},
        {"ULF", MakeColorRef(103, 146, 255), MakeArgb(255, 0, 0, 255), 7},
        {"CH7", MakeColorRef(255, 128, 192), MakeArgb(255, 255, 128, 192), 7},
        {"CH8", MakeColorRef(45, 244, 235), MakeArgb(255, 45, 244, 235), 7},
    }};
    return kStyles;
}

CKTV_OutRoute::CKTV_OutRoute() {
    ModelLock lock(ModelMutex());
    for (int ch = 0; ch < kChannels; ++ch) {
        const ChannelStyle& style = Styles()[static_cast<std::size_t>(ch)];
        auto record = std::make_unique<CKTV_OutData>();
        record->SetColors(style.color, style.argb);
        record->SetName(std::string(style.name));
        record->GetEQ().BuildOutputBands(style.rangeClass);
        record->SetChannel(static_cast<std::uint8_t>(ch));
        records_.push_back(std::move(record));
    }
    // Runs with the model lock already held, which works only because the lock is recursive.
    ResetLinks();
}

CKTV_OutRoute::~CKTV_OutRoute() {
    ModelLock lock(ModelMutex());
    for (const auto& record : records_) {
        LinkGroups().Detach(record.get());
    }
}

CKTV_OutData& CKTV_OutRoute::GetAt(int channel) {
    // Precondition: channel lies in [0, GetSize()), checked only by the assert.
    assert(channel >= 0 && channel < GetSize());
    return *records_[static_cast<std::size_t>(channel)];
}

const CKTV_OutData& CKTV_OutRoute::GetAt(int channel) const {
    assert(channel >= 0 && channel < GetSize());
    return *records_[static_cast<std::size_t>(channel)];
}

void CKTV_OutRoute::ResetLinks() {
    ModelLock lock(ModelMutex());
    LinkGroupTable& links = LinkGroups();
    links.ResetGroups();
    for (int ch = 0; ch < kChannels; ++ch) {
        links.SetOutput(ch, records_[static_cast<std::size_t>(ch)].get());
    }
}
