#pragma once

#include <nlohmann/json.hpp>
#include <ostream>

// Prints one JSON document, as every --json form does: indented by two, bytes that are not UTF-8
// (names in the unit's single-byte texts) replaced rather than refused.
void PrintJson(std::ostream& out, const nlohmann::ordered_json& document);
