// Arbitrary bytes as a program file (.dsps). Half the inputs are fitted to the exact file size
// behind a good marker so that the fuzzer reaches the records behind the size and marker checks.
#include "TuningFileInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static CZT350Doc doc;
    return fuzz_tuning::RunLoad(
        doc, fuzz_tuning::Fit(data, size, CZT350Doc::kProgramFileSize),
        [](CZT350Doc& d, std::span<const std::uint8_t> file) { return d.SerializeProgram(file); },
        [](CZT350Doc& d) { return d.SerializeProgram(); });
}
