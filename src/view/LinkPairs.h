#pragma once

#include <array>
#include <cstdint>

// Which channels drive matching left and right speakers: ten pairs of speaker types (front
// tweeters, front midranges, ... left and right subwoofers), each active when both of its types
// are assigned to a channel. Centre types and the mono subwoofer never pair.
class LinkPairs {
public:
    static constexpr int kPairs = 10;

    struct Pair {
        int active = 0;
        std::uint8_t left = 0;
        std::uint8_t right = 0;
    };
    struct Codes {
        int left;
        int right;
    };
    // Speaker-type codes of each pair's left and right member.
    static constexpr std::array<Codes, kPairs> kCodes = {{
        {1, 7},    // FL-Tweeter / FR-Tweeter
        {2, 8},    // FL-Midrange / FR-Midrange
        {3, 9},    // FL-Woofer / FR-Woofer
        {4, 10},   // FL-M&T / FR-M&T
        {5, 11},   // FL-M&WF / FR-M&WF
        {6, 12},   // FL-FB / FR-FB
        {13, 16},  // RL-Tweeter / RR-Tweeter
        {14, 17},  // RL-Woofer / RR-Woofer
        {15, 18},  // RL-FB / RR-FB
        {22, 23},  // L-Subwoofer / R-Subwoofer
    }};

    // Rebuilds the table from the speaker type of each channel (code 0..24 per channel, in channel
    // order); a later channel with the same type replaces an earlier one. Returns the number of
    // active pairs.
    template <typename ChannelCodes>
    int Build(const ChannelCodes& channelCodes) {
        Clear();
        // Channel + 1 per left and right slot, so that 0 means "no channel".
        std::array<int, kPairs> left{};
        std::array<int, kPairs> right{};
        int channel = 0;
        for (const auto code : channelCodes) {
            for (int k = 0; k < kPairs; ++k) {
                if (static_cast<int>(code) == kCodes[static_cast<std::size_t>(k)].left) {
                    left[static_cast<std::size_t>(k)] = channel + 1;
                } else if (static_cast<int>(code) == kCodes[static_cast<std::size_t>(k)].right) {
                    right[static_cast<std::size_t>(k)] = channel + 1;
                }
            }
            ++channel;
        }
        int count = 0;
        for (std::size_t k = 0; k < kPairs; ++k) {
            Pair& p = pairs_[k];
            if (left[k] != 0 && right[k] != 0) {
                p.active = 1;
                ++count;
            }
            p.left = static_cast<std::uint8_t>(left[k] != 0 ? left[k] - 1 : 0);
            p.right = static_cast<std::uint8_t>(right[k] != 0 ? right[k] - 1 : 0);
        }
        return count;
    }

    void Clear() { pairs_ = {}; }

    const Pair& At(int k) const { return pairs_[static_cast<std::size_t>(k)]; }
    int ActiveCount() const;
    // The first active pair that holds the channel, or -1.
    int PairOf(int channel) const;
    // The other member of that pair, or -1.
    int PartnerOf(int channel) const;

private:
    std::array<Pair, kPairs> pairs_{};
};
