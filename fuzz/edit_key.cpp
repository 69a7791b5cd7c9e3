// Arbitrary text as a dsptool `set` key; whatever parses is applied through the record setters,
// and its value must be within the range the parser promises.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "cli/ApplyEdit.h"
#include "cli/EditKey.h"
#include "model/DeviceImage.h"
#include "model/KTV_Data.h"
#include "model/UnitName.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view key(reinterpret_cast<const char*>(data), size);
    const std::variant<Edit, EditError> parsed = ParseEdit(key);
    if (const EditError* error = std::get_if<EditError>(&parsed)) {
        if (error->message.empty() || error->message.find('\n') != std::string::npos) {
            std::abort();  // the reason is one line of text
        }
        return 0;
    }
    const Edit& edit = std::get<Edit>(parsed);
    if (edit.channel < 0 || edit.channel > 7 || edit.index < 0 || edit.index > 30) {
        std::abort();
    }
    // A name is promised to fit the unit's field whole; its UTF-8 may be longer than the field.
    const UnitName::Fitted fitted = UnitName::Fit(edit.text, UnitName::kChannelNameBytes);
    if (!fitted.Ok() || fitted.Cut()) {
        std::abort();
    }
    static CKTV_Data record;
    TheDeviceImage().InitImage();
    ApplyEdit(record, edit);
    return 0;
}
