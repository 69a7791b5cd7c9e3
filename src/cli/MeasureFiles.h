#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "cli/CliCommand.h"
#include "measure/FilterText.h"
#include "measure/GridCurve.h"
#include "measure/LevelAlign.h"
#include "measure/Measurement.h"

// Reading the text files of the measurement commands, each failure reported on stderr with the
// file's name (and line) and the status to exit with.

// The whole file; refuses one that cannot be read or is larger than any measurement or filter text.
int ReadTextFile(const std::filesystem::path& path, std::string& text, const CliIo& io);

int ReadFilterText(const std::filesystem::path& path, measure::FilterText& filters, const CliIo& io);
int ReadMeasurement(const std::filesystem::path& path, measure::MeasuredCurve& curve, const CliIo& io);

// The target: a file in the measurement formats, or a built-in curve by name ("flat", "car"); the
// flat curve when neither is given.
int ReadTarget(const std::string& file, const std::string& builtIn, measure::GridCurve& target,
               const CliIo& io);

// "40:10000" as a correction range.
int ParseRange(const std::string& text, measure::CorrectionRange& range, const CliIo& io);

// The message of a refused file: "FILE: line N: ..." in the interface language.
std::string FileMessage(const std::filesystem::path& path, const measure::MeasureError& error);
