#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The whole contents of a file; empty when it cannot be read.
std::string ReadText(const std::filesystem::path& path);
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);
