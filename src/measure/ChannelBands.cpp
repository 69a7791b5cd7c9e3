/*
 * Reads and writes the first bands of an output channel as BandSetting lists, computes the
 * channel's response without them, and refuses graphic-EQ channels. ReadBands, WriteBands and
 * ResponseWithoutBands each hold ModelMutex for their whole body. In WriteBands that covers both
 * the band edits and the sharing with linked channels that follows them.
 */
#include "measure/ChannelBands.h"

#include <fmt/format.h>

#include "model/KTV_OutData.h"
#include "model/ModelMutex.h"
#include "model/OutputChannels.h"

namespace measure {

int UsableBands(int channel) {
    return OutputChannels::BandsInUse(channel);
}

std::vector<BandSetting> ReadBands(const CKTV_OutData& output, int count) {
    ModelLock lock(ModelMutex());
    std::vector<BandSetting> bands;
    // count is also capped by the channel's band count, so fewer settings than asked for may come
    // back.
    for (int i = 0; i < count && i < output.GetBandCount(); ++i) {
        const CFilter& f = output.GetEQ().GetFilter(i);
        BandSetting b;
        b.kind = f.GetKind();
        b.frequency = f.GetFrequency();
        b.gainCode = f.GetGainCode();
        b.bandwidthCode = f.GetBandwidthCode();
        b.slope = b.kind == kKindPeaking ? 0 : f.GetSlope();  // a peaking band has no slope
        bands.push_back(b);
    }
    return bands;
}

void WriteBands(CKTV_OutData& output, std::span<const BandSetting> bands, int count) {
    ModelLock lock(ModelMutex());
    for (int i = 0; i < count && i < output.GetBandCount(); ++i) {
        CFilter& f = output.GetBand(i);
        // Bands past the given list only have their gain set to flat; their other settings stay as
        // they were.
        if (static_cast<std::size_t>(i) >= bands.size()) {
            f.SetGainCode(kGainCodeZero);
            continue;
        }
        const BandSetting& b = bands[static_cast<std::size_t>(i)];
        // The kind is set first, and only when it changes. The slope is set only for shelves,
        // before frequency, width and gain.
        if (f.GetKind() != b.kind) {
            f.SetKind(b.kind);
        }
        if (b.kind != kKindPeaking) {
            f.SetSlope(b.slope, true);
        }
        f.SetFrequency(b.frequency, true);
        f.SetBandwidthCode(b.bandwidthCode);
        f.SetGainCode(b.gainCode);
    }
    output.ShareBandsWithLinked();
}

dsp::Response ResponseWithoutBands(const CKTV_OutData& output, int count) {
    ModelLock lock(ModelMutex());
    dsp::Response sum = output.GetResponseDb();
    for (int i = 0; i < count && i < output.GetBandCount(); ++i) {
        const dsp::Response band = output.GetEQ().GetFilter(i).GetResponse();
        for (std::size_t k = 0; k < kGridPoints; ++k) {
            // Band responses are in dB, so removing a band is a subtraction from the channel's
            // total.
            sum[k] -= band[k];
        }
    }
    return sum;
}

std::optional<MeasureError> CheckParametric(const CKTV_OutData& output, int channel) {
    // Any mode other than 0 is refused, with the message in English and Chinese.
    if (output.GetEQMode() != 0) {
        return FileError(fmt::format("channel {} is in graphic EQ mode: switch it to PEQ first", channel),
                         fmt::format("通道 {} 处于图示均衡模式: 请先切换为参量均衡", channel));
    }
    return std::nullopt;
}

}  // namespace measure
