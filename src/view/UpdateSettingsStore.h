#pragma once

#include "firmware/UpdateSettings.h"
#include "platform/SettingsStore.h"

// The last firmware file as the GUI remembers it between runs: in the program's settings file,
// group "DSP-712-EVO.exe/USB".
class UpdateSettingsStore final : public UpdateSettings {
public:
    UpdateSettingsStore();

    bool Exists() const override;
    std::string Read(std::string_view name) const override;
    void Write(std::string_view name, const std::string& value) override;

private:
    SettingsStore store_;
};
