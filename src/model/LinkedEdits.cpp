/*
 * Applies an edit to an output channel and repeats it on the other channels of its link group. The
 * group is read from the link group table at the moment of the call. Each entry point holds the
 * model lock for the whole pass, so a channel and its linked channels change together. The linked
 * variants take that lock again, which the recursive mutex allows.
 */
#include "model/LinkedEdits.h"

#include "model/KTV_Data.h"
#include "model/LinkGroupTable.h"
#include "model/ModelMutex.h"

namespace LinkedEdits {
namespace {

CFilter& CrossoverOf(CKTV_OutData& record, Crossover side) {
    return side == Crossover::kHighPass ? record.GetHighPass() : record.GetLowPass();
}

void OnBand(CKTV_Data& program, int channel, int band, const FilterEdit& edit) {
    CKTV_OutData& record = program.GetOutput(channel);
    // A linked channel without this band is skipped rather than indexed past its band count.
    if (band >= 0 && band < record.GetBandCount()) {
        edit(record.GetBand(band));
    }
}

}  // namespace

std::vector<int> Group(int channel) {
    // The channel itself comes first, so its edit lands before those of its group.
    std::vector<int> group{channel};
    const std::vector<int> others = Others(channel);
    group.insert(group.end(), others.begin(), others.end());
    return group;
}

std::vector<int> Others(int channel) {
    return LinkGroups().Others(channel);
}

void EditChannel(CKTV_Data& program, int channel, const ChannelEdit& edit) {
    ModelLock lock(ModelMutex());
    for (const int c : Group(channel)) {
        edit(program.GetOutput(c));
    }
}

void EditBand(CKTV_Data& program, int channel, int band, const FilterEdit& edit) {
    ModelLock lock(ModelMutex());
    OnBand(program, channel, band, edit);
    EditLinkedBands(program, channel, band, edit);
}

void EditLinkedBands(CKTV_Data& program, int channel, int band, const FilterEdit& edit) {
    ModelLock lock(ModelMutex());
    for (const int c : Others(channel)) {
        OnBand(program, c, band, edit);
    }
}

void EditCrossover(CKTV_Data& program, int channel, Crossover side, const FilterEdit& edit) {
    ModelLock lock(ModelMutex());
    edit(CrossoverOf(program.GetOutput(channel), side));
    EditLinkedCrossovers(program, channel, side, edit);
}

void EditLinkedCrossovers(CKTV_Data& program, int channel, Crossover side, const FilterEdit& edit) {
    ModelLock lock(ModelMutex());
    for (const int c : Others(channel)) {
        edit(CrossoverOf(program.GetOutput(c), side));
    }
}

}  // namespace LinkedEdits
