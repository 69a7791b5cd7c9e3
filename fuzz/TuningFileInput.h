#pragma once
// Shared by the two tuning-file targets.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "model/DeviceImage.h"
#include "model/ZT350Doc.h"

namespace fuzz_tuning {

// The first byte picks: odd means "use the rest as it stands", even means "the marker, then the
// rest, cut or padded with zeros to the file's size".
inline std::vector<std::uint8_t> Fit(const std::uint8_t* data, std::size_t size, std::size_t fileSize) {
    if (size == 0) {
        return {};
    }
    std::vector<std::uint8_t> file(data + 1, data + size);
    if ((data[0] & 1) != 0) {
        return file;
    }
    std::vector<std::uint8_t> fitted;
    fitted.push_back(static_cast<std::uint8_t>(CZT350Doc::kMarker.size()));
    fitted.insert(fitted.end(), CZT350Doc::kMarker.begin(), CZT350Doc::kMarker.end());
    fitted.insert(fitted.end(), file.begin(), file.end());
    fitted.resize(fileSize, 0);
    return fitted;
}

// Loads the file; a rejected file must leave the saved form as it was, and an accepted one must
// save to a file that loads again and saves to the same bytes.
template <typename Load, typename Save>
int RunLoad(CZT350Doc& doc, const std::vector<std::uint8_t>& file, Load load, Save save) {
    TheDeviceImage().InitImage();
    const std::vector<std::uint8_t> before = save(doc);
    if (!load(doc, file)) {
        if (save(doc) != before) {
            std::abort();  // a rejected file changed something
        }
        return 0;
    }
    const std::vector<std::uint8_t> saved = save(doc);
    if (!load(doc, saved)) {
        std::abort();  // its own save is refused
    }
    const std::vector<std::uint8_t> again = save(doc);
    if (again != saved) {
        for (std::size_t i = 0; i < saved.size(); ++i) {
            if (saved[i] != again[i]) {
                std::fprintf(stderr, "offset %zu: saved %u, saved again %u\n", i, saved[i], again[i]);
            }
        }
        std::abort();  // what was loaded does not survive its own save
    }
    return 0;
}

}  // namespace fuzz_tuning
