#pragma once

#include <map>
#include <string>

#include "firmware/UpdateSettings.h"

// Update settings that last as long as the process.
class MemoryUpdateSettings final : public UpdateSettings {
public:
    bool Exists() const override { return !values_.empty(); }
    std::string Read(std::string_view name) const override;
    void Write(std::string_view name, const std::string& value) override;

private:
    std::map<std::string, std::string, std::less<>> values_;
};
