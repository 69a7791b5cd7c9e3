/*
 * Keeps settings in a map: an unknown name reads as an empty string, and writing a name replaces
 * its value.
 */
#include "firmware/MemoryUpdateSettings.h"

std::string MemoryUpdateSettings::Read(std::string_view name) const {
    const auto found = values_.find(name);
    return found == values_.end() ? std::string() : found->second;
}

void MemoryUpdateSettings::Write(std::string_view name, const std::string& value) {
    values_.insert_or_assign(std::string(name), value);
}
