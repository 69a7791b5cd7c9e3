/*
 * Builds and reads the frames and identity bodies of the virtual HID format, writing every 16-bit
 * field low byte first.
 */
#include "link/VirtualHidWire.h"

namespace virtual_hid {

namespace {
// Only the low 16 bits of value are written, so Encode relies on its callers keeping a body within
// kMaxBodySize, as Send checks.
void PutU16(std::vector<std::uint8_t>& out, std::size_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

std::uint16_t GetU16(std::span<const std::uint8_t> bytes, std::size_t at) {
    // Two bytes, low first: 0x34 0x12 gives 0x1234. at + 1 must lie inside bytes.
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}
}  // namespace

std::vector<std::uint8_t> Encode(std::uint8_t type, std::span<const std::uint8_t> body) {
    std::vector<std::uint8_t> out;
    out.reserve(kHeaderSize + body.size());
    out.push_back(type);
    PutU16(out, body.size());
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<std::uint8_t> EncodeIdentity(const HidIdentity& identity) {
    std::vector<std::uint8_t> body;
    body.reserve(kIdentitySize);
    PutU16(body, identity.vendor);
    PutU16(body, identity.product);
    PutU16(body, identity.version);
    return body;
}

bool DecodeIdentity(std::span<const std::uint8_t> body, HidIdentity& identity) {
    if (body.size() != kIdentitySize) {
        return false;
    }
    // Vendor, product and version come from offsets 0, 2 and 4, the order EncodeIdentity writes
    // them in.
    identity = {GetU16(body, 0), GetU16(body, 2), GetU16(body, 4)};
    return true;
}

}  // namespace virtual_hid
