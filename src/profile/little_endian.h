#pragma once
// Little-endian fields for byte layouts that travel to the pad and into files. Each is a plain byte
// array (alignment 1), so a struct of them has no padding and its offsets can be checked with
// static_assert; values are read and written only through get()/set().

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace halvex {

template <typename T>
struct LittleEndian {
    static_assert(sizeof(T) == 2 || sizeof(T) == 4);
    using Raw = std::conditional_t<sizeof(T) == 2, uint16_t, uint32_t>;

    std::array<uint8_t, sizeof(T)> bytes{};

    [[nodiscard]] constexpr Raw raw() const {
        Raw v = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) v |= static_cast<Raw>(bytes[i]) << (8 * i);
        return v;
    }
    constexpr void set_raw(Raw v) {
        for (std::size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<uint8_t>(v >> (8 * i));
    }
    [[nodiscard]] constexpr T get() const { return std::bit_cast<T>(raw()); }
    constexpr void set(T v) { set_raw(std::bit_cast<Raw>(v)); }
};

using le_u16 = LittleEndian<uint16_t>;
using le_u32 = LittleEndian<uint32_t>;
using le_i32 = LittleEndian<int32_t>;
using le_f32 = LittleEndian<float>;
static_assert(sizeof(le_u16) == 2 && alignof(le_u16) == 1);
static_assert(sizeof(le_f32) == 4 && alignof(le_f32) == 1);

// Reads a little-endian uint32 at offset of a byte buffer (sums and check values in replies).
[[nodiscard]] constexpr uint32_t ReadLe32(std::span<const uint8_t> buf, std::size_t offset) {
    return static_cast<uint32_t>(buf[offset]) | static_cast<uint32_t>(buf[offset + 1]) << 8 |
           static_cast<uint32_t>(buf[offset + 2]) << 16 | static_cast<uint32_t>(buf[offset + 3]) << 24;
}

constexpr void WriteLe32(std::span<uint8_t> buf, std::size_t offset, uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) buf[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Copies a trivially copyable layout struct to or from bytes; sizes are checked by the caller's types.
template <typename Layout>
void CopyToBytes(const Layout& layout, std::span<uint8_t, sizeof(Layout)> out) {
    std::memcpy(out.data(), &layout, sizeof(Layout));
}
template <typename Layout>
void CopyFromBytes(Layout& layout, std::span<const uint8_t, sizeof(Layout)> in) {
    std::memcpy(&layout, in.data(), sizeof(Layout));
}

}  // namespace halvex
