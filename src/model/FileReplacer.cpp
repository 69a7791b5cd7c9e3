/*
 * Turns an Outcome into words, and passes text to the byte overload of Write.
 */
#include "model/FileReplacer.h"

std::string FileReplacer::Outcome::Describe() const {
    switch (failure) {
        case Failure::kNone:
            return {};
        case Failure::kReadOnly:
            return "the file is read-only";
        case Failure::kNotAFile:
            return "not a regular file";
        case Failure::kLinkLoop:
            return "too many symbolic links";
        case Failure::kSystem:
            break;
    }
    // kSystem falls through to the error code's own message, as does any value outside the enum.
    return error.message();
}

FileReplacer::Outcome FileReplacer::Write(const std::filesystem::path& target, const std::string& text,
                                          NewFile mode) {
    return Write(
        target,
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), mode);
}
