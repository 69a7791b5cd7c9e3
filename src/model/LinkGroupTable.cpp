/*
 * Keeps a group number for each output channel, and the record behind it; channels with equal
 * numbers are linked. Every accessor takes the model lock and treats a channel outside the table
 * as absent. Readers then return -1, nullptr, false or an empty list, and writers do nothing.
 */
#include "model/LinkGroupTable.h"

#include "model/ModelMutex.h"

LinkGroupTable::LinkGroupTable() {
    for (int i = 0; i < kOutputs; ++i) {
        group_[i] = i;
    }
}

int LinkGroupTable::GetGroup(int channel) const {
    ModelLock lock(ModelMutex());
    return Valid(channel) ? group_[channel] : -1;
}

void LinkGroupTable::SetGroup(int channel, int group) {
    ModelLock lock(ModelMutex());
    if (Valid(channel)) {
        group_[channel] = group;
    }
}

CKTV_OutData* LinkGroupTable::GetOutput(int channel) const {
    ModelLock lock(ModelMutex());
    return Valid(channel) ? output_[channel] : nullptr;
}

void LinkGroupTable::SetOutput(int channel, CKTV_OutData* output) {
    ModelLock lock(ModelMutex());
    if (Valid(channel)) {
        output_[channel] = output;
    }
}

void LinkGroupTable::Detach(const CKTV_OutData* output) {
    ModelLock lock(ModelMutex());
    // Clears every slot that holds the pointer, so a record registered under several channels is
    // dropped from all of them.
    for (auto& p : output_) {
        if (p == output) {
            p = nullptr;
        }
    }
}

bool LinkGroupTable::IsLinked(int channel) const {
    ModelLock lock(ModelMutex());
    if (!Valid(channel)) {
        return false;
    }
    for (int i = 0; i < kOutputs; ++i) {
        if (i != channel && group_[i] == group_[channel]) {
            return true;
        }
    }
    return false;
}

bool LinkGroupTable::SameGroup(int a, int b) const {
    ModelLock lock(ModelMutex());
    return Valid(a) && Valid(b) && group_[a] == group_[b];
}

std::vector<int> LinkGroupTable::Others(int channel) const {
    ModelLock lock(ModelMutex());
    std::vector<int> others;
    if (!Valid(channel)) {
        return others;
    }
    // Example: groups {0,0,2,0,4,5,6,7} give Others(1) = {0,3}.
    for (int i = 0; i < kOutputs; ++i) {
        if (i != channel && group_[i] == group_[channel]) {
            others.push_back(i);
        }
    }
    return others;
}

void LinkGroupTable::ResetGroups() {
    ModelLock lock(ModelMutex());
    for (int i = 0; i < kOutputs; ++i) {
        group_[i] = i;
    }
}

LinkGroupTable& LinkGroups() {
    // Constructed on first call; later calls return the same table.
    static LinkGroupTable table;
    return table;
}
