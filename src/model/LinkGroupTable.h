#pragma once

#include <array>
#include <vector>

class CKTV_OutData;

// Which outputs are linked: a group number per output (initially its own index) and the output
// record behind each channel. Outputs with equal group numbers are linked.
class LinkGroupTable {
public:
    static constexpr int kOutputs = 8;

    LinkGroupTable();

    int GetGroup(int channel) const;
    void SetGroup(int channel, int group);

    CKTV_OutData* GetOutput(int channel) const;
    void SetOutput(int channel, CKTV_OutData* output);
    // Forgets every channel that points at output (the record is going away).
    void Detach(const CKTV_OutData* output);

    // True when another output shares this output's group (the link flag of its commands).
    bool IsLinked(int channel) const;
    // True when both channels are outputs and in the same group.
    bool SameGroup(int a, int b) const;
    // The other outputs of the channel's group, in channel order; none for a channel that is no
    // output.
    std::vector<int> Others(int channel) const;

    // Every output in its own group; the record pointers stay.
    void ResetGroups();

private:
    static bool Valid(int channel) { return channel >= 0 && channel < kOutputs; }

    std::array<int, kOutputs> group_{};
    std::array<CKTV_OutData*, kOutputs> output_{};
};

// The process-wide table.
LinkGroupTable& LinkGroups();
