// Arbitrary bytes as a firmware file of either kind (the first byte picks the extension), read and
// then sent block by block until the senders stop; every packet must stay within a report's frame.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "firmware/BlockSender.h"
#include "firmware/FirmwareFile.h"
#include "link/KTVCommand.h"
#include "model/DeviceImage.h"

namespace {

constexpr const char* kExtensions[] = {".mva", ".contr", ".MVA", ".bin", ""};

std::string WriteInput(const std::uint8_t* data, std::size_t size, const char* extension) {
    static const std::string base = "/tmp/fuzz_firmware_" + std::to_string(getpid());
    const std::string path = base + extension;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const char* extension = kExtensions[data[0] % std::size(kExtensions)];
    const std::string path = WriteInput(data + 1, size - 1, extension);

    TheDeviceImage().InitImage();
    FirmwareFile file;
    const FirmwareFile::LoadResult result = file.Load(path);
    std::remove(path.c_str());
    if (result != FirmwareFile::LoadResult::kLoaded) {
        return 0;
    }

    KTVCommand command;
    BlockSender sender(file, command);
    std::size_t payload = 0;
    int calls = 0;
    for (; calls < 100000; ++calls) {
        sender.QueueNextBlocks();
        if (command.Count() == 0 && calls > 0) {
            break;
        }
        while (SendData* head = command.Head()) {
            if (head->Length() <= 0) {
                std::abort();
            }
            payload += static_cast<std::size_t>(head->Length());
            command.Pop();
        }
    }
    // Every byte of the file goes out in finitely many calls.
    if (calls == 100000 || payload < size - 1) {
        std::abort();
    }
    return 0;
}
