/*
 * Reads an ini text, pulls one section's claim, owner and return entries keyed by device path, and
 * writes the text back with only that section rebuilt. The constructor sorts lines into those
 * before the first matching header, those inside it and those after it. Inside, keys in the three
 * groups fill claims_, owners_ and returning_, and other non-blank lines are kept as they are.
 * Each path is percent-encoded and then ini-escaped, so its own slashes never look like the group
 * separator. Add, Remove and SetReturning edit the containers. Text writes owner and return
 * entries only for paths that still have a claim.
 */
#include "link/ClaimSection.h"

#include <charconv>
#include <optional>

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool IsHeader(std::string_view line) {
    const std::string_view trimmed = Trim(line);
    return !trimmed.empty() && trimmed.front() == '[';
}

// Expects a line that IsHeader accepts, and drops its '['. Without a ']', the rest of the trimmed
// line is the name.
std::string_view HeaderName(std::string_view line) {
    std::string_view trimmed = Trim(line);
    trimmed.remove_prefix(1);
    if (const auto close = trimmed.find(']'); close != std::string_view::npos) {
        trimmed = trimmed.substr(0, close);
    }
    return trimmed;
}

std::optional<int> HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return std::nullopt;
}

// n hex digits at text[at..], or nothing.
std::optional<unsigned> HexNumber(std::string_view text, std::size_t at, std::size_t n) {
    // Reading past the end counts as no number, so a short escape near the end of a key is kept
    // literally.
    if (at + n > text.size()) {
        return std::nullopt;
    }
    unsigned value = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::optional<int> digit = HexValue(text[at + i]);
        if (!digit) {
            return std::nullopt;
        }
        // For "1F", this gives 1 × 16 + 15 = 31.
        value = value * 16 + static_cast<unsigned>(*digit);
    }
    return value;
}

// Writes a code below 0x10000 as one to three UTF-8 bytes. For example, 0xE9 gives 0xC3 0xA9: 0xC0
// | 3, then 0x80 | 0x29.
void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool Unreserved(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// Like Unreserved but without '~', so a '~' kept by PercentEncode is escaped again here as %7E.
bool IniPlain(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_';
}

void AppendEscape(std::string& out, unsigned char c) {
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 0x0F];
}

// The ini escapes: '/' is written '\', other bytes outside [A-Za-z0-9._-] as %XX.
std::string IniEscape(std::string_view text) {
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '/') {
            out += '\\';
        } else if (IniPlain(c)) {
            out += ch;
        } else {
            AppendEscape(out, c);
        }
    }
    return out;
}

std::string IniUnescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // The ini form writes '/' as '\', so each backslash reads back as a slash.
        if (c == '\\') {
            out += '/';
            continue;
        }
        if (c == '%') {
            // %U followed by four hex digits is a character code written as UTF-8. Adding 5 skips
            // the 'U' and the digits, and the loop skips the '%'. A '%' followed by neither form
            // is kept as it is.
            if (i + 1 < text.size() && text[i + 1] == 'U') {
                if (const std::optional<unsigned> code = HexNumber(text, i + 2, 4)) {
                    AppendUtf8(out, *code);
                    i += 5;
                    continue;
                }
            } else if (const std::optional<unsigned> byte = HexNumber(text, i + 1, 2)) {
                out += static_cast<char>(*byte);
                i += 2;
                continue;
            }
        }
        out += c;
    }
    return out;
}

std::string PercentEncode(std::string_view text) {
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (Unreserved(c)) {
            out += ch;
        } else {
            AppendEscape(out, c);
        }
    }
    return out;
}

std::string PercentDecode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            if (const std::optional<unsigned> byte = HexNumber(text, i + 1, 2)) {
                out += static_cast<char>(*byte);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// Splits on '\n' only, so a '\r' stays on its line, and the comparisons trim it. A final newline
// adds no empty line: "a\nb\n" gives {"a", "b"}.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        lines.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return lines;
}

bool IsBlank(const std::string& line) {
    return Trim(line).empty();
}

}  // namespace

// The path "a b" is percent-encoded to "a%20b" and then ini-escaped to "a%2520b". DecodeKey undoes
// the two steps in reverse order.
std::string ClaimSection::EncodeKey(std::string_view name) {
    return IniEscape(PercentEncode(name));
}

std::string ClaimSection::DecodeKey(std::string_view key) {
    return PercentDecode(IniUnescape(key));
}

ClaimSection::ClaimSection(std::string_view text) {
    // Only the first header that matches kSection is read as ours. Any later header, including a
    // second one of the same name, goes to after_ unchanged.
    enum class Place { kBefore, kInside, kAfter } place = Place::kBefore;
    for (std::string& line : SplitLines(text)) {
        if (IsHeader(line)) {
            const bool ours = IniUnescape(HeaderName(line)) == kSection;
            if (ours && place == Place::kBefore) {
                place = Place::kInside;
                hadSection_ = true;
                continue;
            }
            if (place == Place::kInside) {
                place = Place::kAfter;
            }
        }
        if (place == Place::kBefore) {
            before_.push_back(std::move(line));
            continue;
        }
        if (place == Place::kAfter) {
            after_.push_back(std::move(line));
            continue;
        }
        const auto equals = line.find('=');
        if (equals != std::string::npos) {
            // The key is unescaped first, so the '\' written between group and path becomes the
            // first '/'. The path's own slashes stay encoded as %2F until PercentDecode.
            const std::string key = IniUnescape(Trim(std::string_view(line).substr(0, equals)));
            const std::string_view value = Trim(std::string_view(line).substr(equals + 1));
            const auto slash = key.find('/');
            const std::string_view group = std::string_view(key).substr(0, slash);
            if (slash != std::string::npos &&
                (group == kClaimGroup || group == kOwnerGroup || group == kReturnGroup)) {
                const std::string path = PercentDecode(std::string_view(key).substr(slash + 1));
                if (group == kClaimGroup) {
                    // When a key repeats, the later line wins. Values are stored trimmed.
                    claims_[path] = std::string(value);
                } else if (group == kOwnerGroup) {
                    owners_[path] = std::string(value);
                } else {
                    // A return entry counts whatever its value is.
                    returning_.insert(path);
                }
                continue;
            }
        }
        // Blank lines inside the section are dropped. Text puts back its own spacing.
        if (!IsBlank(line)) {
            kept_.push_back(std::move(line));
        }
    }
}

ClaimOwner ClaimSection::Owner(const std::string& path) const {
    const auto found = owners_.find(path);
    // A path with no owner entry gets a default owner with pid 0, which counts as holding.
    return found == owners_.end() ? ClaimOwner{} : ClaimOwner::Parse(found->second);
}

std::vector<std::string> ClaimSection::Paths() const {
    std::vector<std::string> paths;
    for (const auto& [path, value] : claims_) {
        paths.push_back(path);
    }
    return paths;
}

void ClaimSection::Add(const std::string& path, const ClaimOwner& owner) {
    // Adding a claim replaces its value and its owner, and clears any pending return for that
    // path.
    claims_[path] = std::string(kClaimValue);
    owners_[path] = owner.Text();
    returning_.erase(path);
}

void ClaimSection::Remove(const std::string& path) {
    claims_.erase(path);
    owners_.erase(path);
    returning_.erase(path);
}

void ClaimSection::SetReturning(const std::string& path, bool returning) {
    // A return mark is set only on a path that is claimed. A false flag always clears the mark.
    if (returning && claims_.contains(path)) {
        returning_.insert(path);
    } else {
        returning_.erase(path);
    }
}

std::string ClaimSection::Text() const {
    // Unknown lines from the section come first, then the claim, owner and return entries in that
    // order.
    std::vector<std::string> body = kept_;
    for (const auto& [path, value] : claims_) {
        body.push_back(std::string(kClaimGroup) + '\\' + EncodeKey(path) + '=' + value);
    }
    for (const auto& [path, owner] : owners_) {
        if (claims_.contains(path)) {
            body.push_back(std::string(kOwnerGroup) + '\\' + EncodeKey(path) + '=' + owner);
        }
    }
    for (const std::string& path : returning_) {
        if (claims_.contains(path)) {
            body.push_back(std::string(kReturnGroup) + '\\' + EncodeKey(path) + "=1");
        }
    }

    // When nothing is left to write, the header is dropped as well, and the lines before and after
    // are joined directly.
    std::vector<std::string> lines = before_;
    if (!body.empty()) {
        // Blank lines at the end of the text before are cut, and exactly one blank line is put
        // before the header unless the section starts the file.
        while (!lines.empty() && IsBlank(lines.back())) {
            lines.pop_back();
        }
        if (!lines.empty()) {
            lines.emplace_back();
        }
        lines.push_back('[' + IniEscape(kSection) + ']');
        lines.insert(lines.end(), body.begin(), body.end());
        // One blank line separates the rebuilt section from the text after it.
        if (!after_.empty()) {
            lines.emplace_back();
        }
    }
    lines.insert(lines.end(), after_.begin(), after_.end());
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    return text;
}
