#pragma once

#include <array>
#include <span>

#include "model/DataDefine.h"

// Facts of the eight output channels, kept in one place: how many EQ bands each uses and the
// centres an EQ reset puts them on. Every record has 31 bands; channels 6 and 7 (the subwoofer
// pair) use their first 15 only, and the rest are neither shown nor edited.
namespace OutputChannels {

inline constexpr int kCount = kOutputChannels;
inline constexpr int kFullBands = static_cast<int>(kOutputBandCentres.size());
inline constexpr int kFirstShortChannel = 6;
inline constexpr int kShortBands = 15;

// The centres an EQ reset gives a 15-band channel. The reset also takes the next band, to 24 Hz.
inline constexpr std::array<int, kShortBands + 1> kShortResetCentres = {
    31, 63, 125, 200, 300, 500, 1000, 2000, 3000, 5000, 6300, 8000, 10000, 15000, 20000, 24};

constexpr bool IsShort(int channel) {
    return channel >= kFirstShortChannel;
}

// The bands the channel uses (shown, edited, fitted).
constexpr int BandsInUse(int channel) {
    return IsShort(channel) ? kShortBands : kFullBands;
}

// The centres an EQ reset puts the channel's bands on, from band 0.
inline std::span<const int> ResetCentres(int channel) {
    return IsShort(channel) ? std::span<const int>(kShortResetCentres)
                            : std::span<const int>(kOutputBandCentres);
}

}  // namespace OutputChannels
