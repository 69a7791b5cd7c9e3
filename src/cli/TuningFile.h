#pragma once

#include <filesystem>
#include <string>

#include "cli/CliCommand.h"

class CZT350Doc;

enum class TuningFileKind { Program, AllPresets, Unknown };

// By extension, without regard to case: ".dsps" program, ".dspa" all presets.
TuningFileKind KindOfFile(const std::filesystem::path& path);
std::string KindName(TuningFileKind kind);

// Loads a tuning file into the document, as the program does, and the effect record with it so
// that a show or an edit sees (and keeps) the whole file. Returns kExitOk or reports the failure.
int LoadTuningFile(CZT350Doc& doc, const std::filesystem::path& path, TuningFileKind kind, const CliIo& io);
