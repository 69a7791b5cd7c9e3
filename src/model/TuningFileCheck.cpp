/*
 * Checks a tuning file's bytes field by field against the unit's value ranges and gathers every
 * miss as an OutOfRangeField. A Checker holds one image and the caller's result list, reads each
 * field at its layout offset and adds an entry when the field's ValueRange does not hold the code.
 * Image checks the program name, the music input and each output channel, in that order. File
 * finds the images inside a file and gives each its prefix. Input shorter than needed gives no
 * findings rather than a partial check.
 */
#include "model/TuningFileCheck.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "model/BlockLayout.h"
#include "model/DeviceImage.h"
#include "model/ValueRanges.h"
#include "model/ZT350Doc.h"

namespace {

constexpr int kMusicBands = InBlock::kBandCount;
constexpr std::size_t kSpeakerTypeCodes = 12;
constexpr int kStoredSlotsSent = 6;  // the unit's slots; the file's others never travel

// Up to two decimals, without trailing zeros and without the locale.
std::string Number(double value) {
    // Fixed notation with two decimals always writes a '.', so stripping trailing zeros below
    // stops there and never eats integer digits: 100.00 becomes "100." and then "100", and
    // -1055.60 becomes "-1055.6".
    std::array<char, 32> text{};
    const auto end =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, 2).ptr;
    std::string out(text.data(), end);
    out.erase(out.find_last_not_of('0') + 1);
    if (!out.empty() && out.back() == '.') {
        out.pop_back();
    }
    // A small negative value rounds to "-0.00", which the stripping leaves as "-0", so it is shown
    // as 0.
    return out == "-0" ? "0" : out;
}

std::string ValueText(const ValueRange& range, int code) {
    // A range without a conversion shows the raw code in decimal; one with a conversion shows the
    // converted number, plus a space and its unit when it has one.
    if (range.toUnits == nullptr) {
        return std::to_string(code);
    }
    std::string text = Number(range.toUnits(code));
    if (!range.unit.empty()) {
        text += ' ';
        text += range.unit;
    }
    return text;
}

class Checker {
public:
    // found is held by reference, so the Checker adds to the caller's vector and must not outlive
    // it.
    Checker(std::span<const std::uint8_t> image, std::string_view prefix, std::vector<OutOfRangeField>& found)
        : image_(image), prefix_(prefix), found_(found) {}

    void Byte(std::size_t offset, const ValueRange& range, const std::string& field) {
        Check(image_[offset], range, field);
    }
    void Word(std::size_t offset, const ValueRange& range, const std::string& field, int offsetOfCode = 0) {
        // offsetOfCode is taken off the stored word before the range check, so a field stored with
        // a bias is checked as its plain code.
        Check(GetWord(image_, offset) - offsetOfCode, range, field);
    }
    // Text up to its first 0 byte: printable, or a byte of a multi-byte character.
    void Name(std::size_t offset, std::size_t size, const std::string& field) {
        const auto text = image_.subspan(offset, size);
        const auto end = std::find(text.begin(), text.end(), std::uint8_t{0});
        // Only bytes before the first 0 are looked at, and only the first control byte is
        // reported, so a name gives at most one finding; bytes from 0x80 up pass.
        const auto control =
            std::find_if(text.begin(), end, [](std::uint8_t c) { return c < 0x20 || c == 0x7F; });
        if (control != end) {
            found_.push_back({prefix_ + field, "a control character (byte " + std::to_string(*control) + ")",
                              "text without control characters"});
        }
    }
    void Band(std::size_t offset, const std::string& band) {
        Word(offset + BandLayout::kFreq, ValueRanges::kFrequency, band + ".freq");
        // The stored gain word has kGainWordOffset added, the same bias ProgramState writes, so
        // that offset is removed before the check.
        Word(offset + BandLayout::kGainWord, ValueRanges::kBandGain, band + ".gain", kGainWordOffset);
        Word(offset + BandLayout::kBandwidth, ValueRanges::kBandwidth, band + ".bw");
        Byte(offset + BandLayout::kSlope, ValueRanges::kBandSlope, band + ".slope");
        Byte(offset + BandLayout::kKind, ValueRanges::kBandKind, band + ".kind");
    }
    void Output(int channel) {
        const std::size_t block = OutputBlockOffset(channel);
        const std::string out = "out" + std::to_string(channel);
        for (int b = 0; b < OutBlock::kBandCount; ++b) {
            Band(block + BandLayout::kSize * static_cast<std::size_t>(b), out + ".band" + std::to_string(b));
        }
        Byte(block + OutBlock::kOn, ValueRanges::kSwitch, out + ".on");
        Byte(block + OutBlock::kPhase, ValueRanges::kPhase, out + ".phase");
        Word(block + OutBlock::kGain, ValueRanges::kOutputGain, out + ".gain");
        Word(block + OutBlock::kDelay, ValueRanges::kDelay, out + ".delay_ms");
        Byte(block + OutBlock::kEQMode, ValueRanges::kEQMode, out + ".eq_mode");
        const std::size_t xover = block + OutBlock::kCrossover;
        Word(xover + XoverLayout::kHighPassFreq, ValueRanges::kFrequency, out + ".hp.freq");
        Byte(xover + XoverLayout::kHighPassFamily, ValueRanges::kFamily, out + ".hp.family");
        Byte(xover + XoverLayout::kHighPassSlope, ValueRanges::kCrossoverSlope, out + ".hp.slope");
        Word(xover + XoverLayout::kLowPassFreq, ValueRanges::kFrequency, out + ".lp.freq");
        Byte(xover + XoverLayout::kLowPassFamily, ValueRanges::kFamily, out + ".lp.family");
        Byte(xover + XoverLayout::kLowPassSlope, ValueRanges::kCrossoverSlope, out + ".lp.slope");
        for (std::size_t input = 0; input < OutBlock::kMixLevels; ++input) {
            Byte(block + OutBlock::kMix + input, ValueRanges::kMix, out + ".mix." + std::to_string(input));
        }
        Byte(block + OutBlock::kLimitAttack, ValueRanges::kLimitAttack, out + ".limiter.attack");
        Byte(block + OutBlock::kLimitRelease, ValueRanges::kLimitRelease, out + ".limiter.release");
        // The last two name bytes never travel.
        Name(block + OutBlock::kName, OutBlock::kNameSize - 2, out + ".name");
    }
    void Music() {
        const std::size_t block = ImageLayout::kMusic;
        for (int b = 0; b < kMusicBands; ++b) {
            Band(block + BandLayout::kSize * static_cast<std::size_t>(b), "music.band" + std::to_string(b));
        }
        Name(block + InBlock::kName, InBlock::kNameSize, "music.name");
    }

private:
    // Each miss records the prefixed field, the value in the range's units where it has them, and
    // the range's own words.
    void Check(int code, const ValueRange& range, const std::string& field) {
        if (!range.Holds(code)) {
            found_.push_back({prefix_ + field, ValueText(range, code), range.words});
        }
    }

    std::span<const std::uint8_t> image_;
    std::string prefix_;
    std::vector<OutOfRangeField>& found_;
};

}  // namespace

std::string OutOfRangeField::Describe(int language) const {
    // Any language other than Chinese gets the English text.
    if (language == kLangChinese) {
        return field + " 为 " + value + "（设备范围：" + std::string(range) + "）";
    }
    return field + " is " + value + " (the unit holds " + std::string(range) + ")";
}

std::vector<OutOfRangeField> TuningFileCheck::Image(std::span<const std::uint8_t> image,
                                                    std::string_view prefix) {
    std::vector<OutOfRangeField> found;
    // A span too short to hold an image is not checked. A longer span is cut to kImageSize, so
    // bytes past the image are ignored.
    if (image.size() < kImageSize) {
        return found;
    }
    Checker check(image.first(kImageSize), prefix, found);
    check.Name(ImageLayout::kProgramName, ImageLayout::kProgramNameSize, "name");
    check.Music();
    for (int channel = 0; channel < kImageOutputs; ++channel) {
        check.Output(channel);
    }
    return found;
}

std::vector<OutOfRangeField> TuningFileCheck::File(std::span<const std::uint8_t> file, bool allSlots) {
    // A program file holds one image right after its marker; a file shorter than kProgramFileSize
    // gives no findings.
    if (!allSlots) {
        return file.size() < CZT350Doc::kProgramFileSize
                   ? std::vector<OutOfRangeField>{}
                   : Image(file.subspan(CZT350Doc::kMarkerSize, kImageSize));
    }
    std::vector<OutOfRangeField> found;
    if (file.size() < CZT350Doc::kAllPresetsFileSize) {
        return found;
    }
    // The speaker-type table follows the 8 bytes of master settings.
    const auto types = file.subspan(CZT350Doc::kAllPresetsSystemOffset + 8, kSpeakerTypeCodes);
    // Each speaker-type code is reported with its raw value under the index of its entry, such as
    // "speaker_type.3".
    for (std::size_t c = 0; c < types.size(); ++c) {
        if (!ValueRanges::kSpeakerType.Holds(types[c])) {
            found.push_back({"speaker_type." + std::to_string(c), std::to_string(types[c]),
                             ValueRanges::kSpeakerType.words});
        }
    }
    const auto live = Image(file.subspan(CZT350Doc::kAllPresetsLiveOffset, kImageSize), "live.");
    found.insert(found.end(), live.begin(), live.end());
    // Stored slots follow one another image by image from kAllPresetsStoreOffset, so slot 3 starts
    // two images in. Findings come in the order speaker types, live image, then slots 1 to 6.
    for (int slot = 1; slot <= kStoredSlotsSent; ++slot) {
        const auto stored = Image(
            file.subspan(CZT350Doc::kAllPresetsStoreOffset + static_cast<std::size_t>(slot - 1) * kImageSize,
                         kImageSize),
            "slot" + std::to_string(slot) + ".");
        found.insert(found.end(), stored.begin(), stored.end());
    }
    return found;
}
