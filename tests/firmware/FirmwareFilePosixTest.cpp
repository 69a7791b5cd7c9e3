// Firmware paths that are not firmware files: a FIFO, a device, a folder, sizes at the limit.
// Built on POSIX systems, which have FIFOs and /dev/zero.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "firmware/FirmwareFile.h"
#include "link/LinkTestSupport.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Pattern(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    }
    return bytes;
}

class FirmwareFilePathTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const Bytes& bytes) {
        const std::string path = dir.File(name);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    link_test::TempDir dir;
    FirmwareFile file;
};

// Paths that are not firmware files are refused before a byte is read: a FIFO used to hang the
// program and /dev/zero to fill its memory.
TEST_F(FirmwareFilePathTest, WhatIsNotARegularFileOrIsTooLargeIsRefusedUnread) {
    namespace fs = std::filesystem;
    const std::string fifo = dir.File("pipe.mva");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string zero = dir.File("zero.mva");
    fs::create_symlink("/dev/zero", zero);
    const std::string folder = dir.File("folder.contr");
    fs::create_directory(folder);
    // Sparse: large without taking the space.
    const std::string huge = Write("huge.mva", Pattern(4));
    fs::resize_file(huge, FirmwareFile::kMaxFileSize + 1);
    const std::string hugeOther = Write("huge.bin", Pattern(4));
    fs::resize_file(hugeOther, FirmwareFile::kMaxFileSize + 1);
    const std::string largest = Write("largest.contr", Pattern(4));
    fs::resize_file(largest, FirmwareFile::kMaxFileSize);
    const std::string linked = dir.File("linked.mva");
    fs::create_symlink(Write("real.mva", Pattern(600)), linked);

    struct Case {
        std::string path;
        FirmwareFile::LoadResult result;
    };
    const Case cases[] = {
        {fifo, FirmwareFile::LoadResult::kNotAFile},
        {zero, FirmwareFile::LoadResult::kNotAFile},
        {folder, FirmwareFile::LoadResult::kNotAFile},
        {huge, FirmwareFile::LoadResult::kTooLarge},
        {hugeOther, FirmwareFile::LoadResult::kWrongType},  // the extension is looked at first
        {largest, FirmwareFile::LoadResult::kLoaded},
        {linked, FirmwareFile::LoadResult::kLoaded},  // a link to a regular file is that file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(file.Load(c.path), c.result);
    }
}

}  // namespace
