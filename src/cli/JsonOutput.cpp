/*
 * Dumps the document indented by two spaces, with invalid UTF-8 replaced, then a newline.
 */
#include "cli/JsonOutput.h"

void PrintJson(std::ostream& out, const nlohmann::ordered_json& document) {
    out << document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
}
