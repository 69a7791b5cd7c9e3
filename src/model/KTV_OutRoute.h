#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "model/DataDefine.h"
#include "model/KTV_OutData.h"

// The eight output channel records, built once in channel order and registered in the link group
// table (every output in its own group) for as long as the list lives.
class CKTV_OutRoute {
public:
    static constexpr int kChannels = kOutputChannels;

    // Per-channel presentation defaults: name, curve colours and the crossover range class.
    struct ChannelStyle {
        std::string_view name;
        ColorRef color;
        Argb argb;
        int rangeClass;
    };
    static const std::array<ChannelStyle, kChannels>& Styles();

    CKTV_OutRoute();
    ~CKTV_OutRoute();
    CKTV_OutRoute(const CKTV_OutRoute&) = delete;
    CKTV_OutRoute& operator=(const CKTV_OutRoute&) = delete;

    int GetSize() const { return static_cast<int>(records_.size()); }
    CKTV_OutData& GetAt(int channel);
    const CKTV_OutData& GetAt(int channel) const;
    CKTV_OutData& operator[](int channel) { return GetAt(channel); }

    // Puts these records into the link group table, every output in its own group.
    void ResetLinks();

private:
    std::vector<std::unique_ptr<CKTV_OutData>> records_;
};
