#pragma once
// The 22 controller input codes that button remapping, macros and the live report share, with
// their start-up names and the pictures the remapping screen draws for them. Codes 12, 13 and 16
// have no name, no picture and no cell: they can be neither remapped nor captured.

#include <array>
#include <cstdint>
#include <string_view>

namespace halvex {

enum InputCode : uint8_t {
    kInputPovRight = 0,
    kInputPovLeft = 1,
    kInputPovUp = 2,
    kInputPovDown = 3,
    kInputSquare = 4,
    kInputCross = 5,
    kInputCircle = 6,
    kInputTriangle = 7,
    kInputL1 = 8,
    kInputR1 = 9,
    kInputL2 = 10,
    kInputR2 = 11,
    kInputL3 = 14,
    kInputR3 = 15,
    kInputTouch = 17,
    kInputM1 = 18,
    kInputM4 = 21,
};
inline constexpr int kInputCodeCount = 22;

struct InputSymbol {
    std::u16string_view name;         // empty for 12, 13, 16
    std::string_view cell_picture;    // "map\mapChar\..." or empty
    std::string_view highlight_layer; // "map\map....png" or empty
};

// Indexed by InputCode.
extern const std::array<InputSymbol, kInputCodeCount> input_symbols;

// A back button with nothing assigned.
inline constexpr std::string_view kNullCellPicture = "map\\mapChar\\Null.png";

// The cell picture of a button_map value; empty for values without one (12, 13, 16, 22 and up).
[[nodiscard]] std::string_view InputCellPicture(int value);

}  // namespace halvex
