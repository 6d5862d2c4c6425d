/*
 * Turns plain profile bytes into the stored form and back, with the key computed at compile time
 * from the build's seed and start value.
 */
#include "profile/profile_scrambler.h"

namespace halvex {
// The trailer holds one byte per marker character plus the key byte.
static_assert(build::kFileMarker.size() + 1 == kFileTrailerSize);

namespace {

// The mask depends on the plain length, so scrambling and unscrambling agree on it.
uint8_t MaskFor(uint8_t key, std::size_t plain_length) {
    // Example: 1537 plain bytes is 0x601, whose low byte is 0x01, so the mask is the key XOR 0x01.
    return static_cast<uint8_t>(key ^ (plain_length & kLowByte));
}

}  // namespace

std::vector<uint8_t> ScrambleProfileFile(std::span<const uint8_t> plain) {
    const uint8_t key = DeriveFileKey();
    const uint8_t mask = MaskFor(key, plain.size());
    std::vector<uint8_t> stored;
    stored.reserve(plain.size() + kFileTrailerSize);
    for (uint8_t b : plain) stored.push_back(b ^ mask);
    for (char c : build::kFileMarker) stored.push_back(static_cast<uint8_t>(c) ^ key);
    stored.push_back(key);  // the marker's terminating zero XOR key
    return stored;
}

std::optional<std::vector<uint8_t>> UnscrambleProfileFile(std::span<const uint8_t> stored) {
    // Anything shorter than the trailer is refused, and exactly five valid bytes unscramble to
    // empty content.
    if (stored.size() < kFileTrailerSize) return std::nullopt;
    const uint8_t key = DeriveFileKey();
    const std::size_t plain_length = stored.size() - kFileTrailerSize;
    const auto trailer = stored.subspan(plain_length);
    for (std::size_t i = 0; i < build::kFileMarker.size(); ++i) {
        if ((trailer[i] ^ key) != static_cast<uint8_t>(build::kFileMarker[i])) return std::nullopt;
    }
    if (trailer.back() != key) return std::nullopt;
    const uint8_t mask = MaskFor(key, plain_length);
    std::vector<uint8_t> plain;
    plain.reserve(plain_length);
    for (uint8_t b : stored.first(plain_length)) plain.push_back(b ^ mask);
    return plain;
}

}  // namespace halvex
