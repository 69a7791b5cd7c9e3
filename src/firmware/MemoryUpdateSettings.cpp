#include "firmware/MemoryUpdateSettings.h"

std::string MemoryUpdateSettings::Read(std::string_view name) const {
    const auto found = m_values.find(name);
    return found == m_values.end() ? std::string() : found->second;
}

void MemoryUpdateSettings::Write(std::string_view name, const std::string& value) {
    m_values.insert_or_assign(std::string(name), value);
}
