#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/CliCommand.h"

class CZT350Doc;

enum class TuningFileKind { Program, AllPresets, Unknown };

// By extension, without regard to case: ".dsps" program, ".dspa" all presets.
TuningFileKind KindOfFile(const std::filesystem::path& path);
std::string KindName(TuningFileKind kind);

// Loads a tuning file into the document, as the program does, and the effect record with it so
// that a show or an edit sees (and keeps) the whole file. Returns kExitOk or reports the failure.
// A file longer than its kind loads by its leading bytes (as the unit's program reads it), with a
// note on stderr.
int LoadTuningFile(CZT350Doc& doc, const std::filesystem::path& path, TuningFileKind kind, const CliIo& io);

// The note for a file read by its leading `size` bytes with `ignored` bytes after them; nothing
// when none were ignored.
void NoteIgnoredBytes(const CliIo& io, const std::filesystem::path& path, std::size_t size,
                      std::size_t ignored);

// The bytes of a file after its first `size`; empty when there are none or it cannot be read.
std::vector<std::uint8_t> TrailingBytes(const std::filesystem::path& path, std::size_t size);
