#include "model/LinkGroupTable.h"

#include "model/ModelMutex.h"

LinkGroupTable::LinkGroupTable() {
    for (int i = 0; i < kOutputs; ++i) {
        m_nGroup[i] = i;
    }
}

int LinkGroupTable::GetGroup(int channel) const {
    ModelLock lock(ModelMutex());
    return Valid(channel) ? m_nGroup[channel] : -1;
}

void LinkGroupTable::SetGroup(int channel, int group) {
    ModelLock lock(ModelMutex());
    if (Valid(channel)) {
        m_nGroup[channel] = group;
    }
}

CKTV_OutData* LinkGroupTable::GetOutput(int channel) const {
    ModelLock lock(ModelMutex());
    return Valid(channel) ? m_pOutput[channel] : nullptr;
}

void LinkGroupTable::SetOutput(int channel, CKTV_OutData* output) {
    ModelLock lock(ModelMutex());
    if (Valid(channel)) {
        m_pOutput[channel] = output;
    }
}

void LinkGroupTable::Detach(const CKTV_OutData* output) {
    ModelLock lock(ModelMutex());
    for (auto& p : m_pOutput) {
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
        if (i != channel && m_nGroup[i] == m_nGroup[channel]) {
            return true;
        }
    }
    return false;
}

bool LinkGroupTable::SameGroup(int a, int b) const {
    ModelLock lock(ModelMutex());
    return Valid(a) && Valid(b) && m_nGroup[a] == m_nGroup[b];
}

void LinkGroupTable::ResetGroups() {
    ModelLock lock(ModelMutex());
    for (int i = 0; i < kOutputs; ++i) {
        m_nGroup[i] = i;
    }
}

LinkGroupTable& LinkGroups() {
    static LinkGroupTable table;
    return table;
}
