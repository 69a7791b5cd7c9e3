/*
 * Answers queries on the pair table that Build fills. Each lookup scans the ten pairs in order,
 * and only active pairs count.
 */
#include "view/LinkPairs.h"

int LinkPairs::ActiveCount() const {
    int count = 0;
    for (const Pair& p : pairs_) {
        count += p.active != 0 ? 1 : 0;
    }
    return count;
}

int LinkPairs::PairOf(int channel) const {
    for (int k = 0; k < kPairs; ++k) {
        const Pair& p = pairs_[static_cast<std::size_t>(k)];
        if (p.active != 0 && (p.left == channel || p.right == channel)) {
            return k;
        }
    }
    return -1;
}

int LinkPairs::PartnerOf(int channel) const {
    const int k = PairOf(channel);
    if (k < 0) {
        return -1;
    }
    const Pair& p = pairs_[static_cast<std::size_t>(k)];
    return p.left == channel ? p.right : p.left;
}
