// Arbitrary bytes as an all-presets file (.dspa), fitted to the file's size half the time.
#include "TuningFileInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static CZT350Doc doc;
    return fuzz_tuning::RunLoad(
        doc, fuzz_tuning::Fit(data, size, CZT350Doc::kAllPresetsFileSize),
        [](CZT350Doc& d, std::span<const std::uint8_t> file) { return d.SerializeAllPresets(file); },
        [](CZT350Doc& d) { return d.SerializeAllPresets(); });
}
