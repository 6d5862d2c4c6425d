#pragma once
// The symbols a macro is shown with: one per input (0..25, the input codes; 28..31 the diagonals),
// the "+" that joins the inputs of a step, the step separator, and the marks of the hold times.

#include <cstdint>
#include <string_view>

#include <QString>

namespace halvex {

using MacroSymbol = int32_t;

inline constexpr MacroSymbol kMacroEnd = -1;          // ends a list
inline constexpr MacroSymbol kMacroRight = 0;
inline constexpr MacroSymbol kMacroLeft = 1;
inline constexpr MacroSymbol kMacroUp = 2;
inline constexpr MacroSymbol kMacroDown = 3;
inline constexpr MacroSymbol kMacroLastInputBit = 25;  // 4..25: bit k of a step word
inline constexpr MacroSymbol kMacroPlus = 26;
inline constexpr MacroSymbol kMacroSeparator = 27;
inline constexpr MacroSymbol kMacroUpRight = 28;
inline constexpr MacroSymbol kMacroDownRight = 29;
inline constexpr MacroSymbol kMacroDownLeft = 30;
inline constexpr MacroSymbol kMacroUpLeft = 31;
inline constexpr MacroSymbol kMacroMarkBlank = 32;
inline constexpr MacroSymbol kMacroMarkShort = 33;     // hold time 1..64
inline constexpr MacroSymbol kMacroMarkMedium = 34;    // 65..1024
inline constexpr MacroSymbol kMacroMarkLong = 35;      // 1025..2500
inline constexpr MacroSymbol kMacroMarkExtraLong = 36; // above 2500
inline constexpr MacroSymbol kMacroMarkNone = 37;      // 0
inline constexpr int kMacroSymbolCount = 38;

[[nodiscard]] constexpr bool IsDirectionSymbol(MacroSymbol s) {
    return (s >= kMacroRight && s <= kMacroDown) || (s >= kMacroUpRight && s <= kMacroUpLeft);
}

// "macro\macroChar\..." or empty for symbols without a picture (12, 13, 16, 18..25, unknown).
[[nodiscard]] std::string_view MacroSymbolPicture(MacroSymbol symbol);

// The mark shown under the separator after a step with this hold time.
[[nodiscard]] MacroSymbol HoldTimeMark(uint16_t hold_time);

// Words a screen reader says for a symbol ("Square", "Up-right"); a hold time ("short").
[[nodiscard]] QString MacroSymbolName(MacroSymbol symbol);
[[nodiscard]] QString HoldTimeName(uint16_t hold_time);

}  // namespace halvex
