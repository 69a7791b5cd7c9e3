#include <iconv.h>

#include <cerrno>

#include "model/UnitCharset.h"

namespace {

constexpr const char* kUnitCharset = "GBK";  // glibc's GBK is code page 936, the euro sign included
constexpr const char* kProgramCharset = "UTF-8";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// One conversion direction; a descriptor per call keeps the converter free of shared state.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(::iconv_open(to, from)) {}
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    ~Converter() {
        if (Valid()) {
            ::iconv_close(cd_);
        }
    }
    bool Valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    enum class Stop { kDone, kInvalid, kIncomplete };
    // Converts as much of in as it can, appending to out; in keeps what was not converted.
    Stop Run(std::string_view& in, std::string& out) {
        // A GBK character becomes at most 3 UTF-8 bytes, a UTF-8 character at most 2 GBK bytes.
        std::string buffer(in.size() * 3 + 4, '\0');
        char* source = const_cast<char*>(in.data());
        std::size_t sourceLeft = in.size();
        char* target = buffer.data();
        std::size_t targetLeft = buffer.size();
        const std::size_t result = ::iconv(cd_, &source, &sourceLeft, &target, &targetLeft);
        const int error = errno;
        out.append(buffer.data(), static_cast<std::size_t>(target - buffer.data()));
        in.remove_prefix(in.size() - sourceLeft);
        if (result != static_cast<std::size_t>(-1)) {
            return Stop::kDone;
        }
        return error == EINVAL ? Stop::kIncomplete : Stop::kInvalid;
    }

private:
    iconv_t cd_;
};

bool IsAscii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Without the converter (an installation without glibc's character set modules) ASCII, which both
// sides share, still passes; anything else cannot be converted.
std::optional<std::string> UnitCharset::Encode(std::string_view utf8) {
    if (IsAscii(utf8)) {
        return std::string(utf8);  // the same bytes on both sides: no converter needed
    }
    Converter converter(kUnitCharset, kProgramCharset);
    if (!converter.Valid()) {
        return std::nullopt;
    }
    std::string out;
    if (converter.Run(utf8, out) != Converter::Stop::kDone) {
        return std::nullopt;
    }
    return out;
}

UnitCharset::Decoded UnitCharset::Decode(std::string_view unitBytes) {
    Decoded decoded;
    if (IsAscii(unitBytes)) {
        decoded.utf8 = std::string(unitBytes);
        decoded.wholeBytes = unitBytes.size();
        return decoded;
    }
    Converter converter(kProgramCharset, kUnitCharset);
    const std::size_t total = unitBytes.size();
    while (!unitBytes.empty()) {
        Converter::Stop stop = Converter::Stop::kInvalid;
        if (converter.Valid()) {
            stop = converter.Run(unitBytes, decoded.utf8);
        } else if (IsAscii(unitBytes.substr(0, 1))) {
            decoded.utf8 += unitBytes.front();
            unitBytes.remove_prefix(1);
            continue;
        }
        if (stop == Converter::Stop::kIncomplete) {
            break;
        }
        if (stop == Converter::Stop::kInvalid) {
            decoded.utf8 += kReplacement;
            unitBytes.remove_prefix(1);
        }
    }
    decoded.wholeBytes = total - unitBytes.size();
    return decoded;
}
