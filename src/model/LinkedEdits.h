#pragma once

#include <functional>
#include <vector>

class CFilter;
class CKTV_Data;
class CKTV_OutData;

// One home for linking: an edit made on an output channel and repeated on every other output of
// its link group. What propagates and what stays per channel:
//  - gain, EQ mode and the limiter: the record's own setters carry them to the group;
//  - mute (on/off), polarity and delay stay per channel: set them on the record alone;
//  - a band edit (frequency, bandwidth, gain, on/off) reaches the same band of every linked
//    channel that has it;
//  - a crossover edit (frequency, family, slope) reaches the same crossover of every linked
//    channel.
// Every panel, the graph's followers and dsptool edit bands and crossovers through these.
namespace LinkedEdits {

enum class Crossover { kHighPass, kLowPass };

using ChannelEdit = std::function<void(CKTV_OutData&)>;
using FilterEdit = std::function<void(CFilter&)>;

// The channel's link group: the channel first, then the others in channel order.
std::vector<int> Group(int channel);
// The other channels of its group.
std::vector<int> Others(int channel);

// The edit on the channel's record and on the record of every other channel of its group.
void EditChannel(CKTV_Data& program, int channel, const ChannelEdit& edit);
// The edit on band `band` of the channel and of every linked channel that has that band.
void EditBand(CKTV_Data& program, int channel, int band, const FilterEdit& edit);
// The same on the linked channels only, for an edit whose linked value follows from what it did
// on the channel (a switch that ends in one state, a graph drag that already moved the band).
void EditLinkedBands(CKTV_Data& program, int channel, int band, const FilterEdit& edit);
// The edit on the crossover of the channel and of every linked channel.
void EditCrossover(CKTV_Data& program, int channel, Crossover side, const FilterEdit& edit);
void EditLinkedCrossovers(CKTV_Data& program, int channel, Crossover side, const FilterEdit& edit);

}  // namespace LinkedEdits
