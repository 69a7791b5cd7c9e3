#pragma once

#include <nlohmann/json.hpp>
#include <ostream>

class CZT350Doc;

// Every parameter of a loaded tuning in physical units, as one JSON document; the text form of
// `dsptool show` is printed from the same document. withPresets adds the six slot names and the
// system area (all-presets files only carry those).
nlohmann::ordered_json BuildProgramReport(CZT350Doc& doc, bool withPresets);

void PrintProgramReport(const nlohmann::ordered_json& report, std::ostream& out);
