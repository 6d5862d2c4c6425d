#pragma once
// Macros between their stored form (32 step words per macro, 32 hold times) and their displayed
// form (a MacroSymbolList), the marks row under a sequence, and what a display of N cells shows.
//
// A step word holds the direction pad in bits 0..3 (1 right, 2 left, 4 up, 8 down, 5, 9, 10, 6 the
// diagonals) and input k in bit k (4..25). Decoding keeps bits 4..25, including those without a
// picture; bits 26..31 and any other direction value have no symbol, so they are lost when the
// macro is saved again.

#include <array>
#include <cstdint>
#include <span>

#include <QRect>
#include <QSize>
#include <QString>

#include "editors/macro_symbol_list.h"
#include "profile/controller_image.h"

namespace halvex {

using MacroWords = std::array<uint32_t, kMacroSteps>;
using MacroTimes = std::array<uint16_t, kMacroSteps>;

[[nodiscard]] MacroSymbolList DecodeMacro(const MacroWords& words);
[[nodiscard]] MacroWords EncodeMacro(const MacroSymbolList& list);

// Every position gets the blank mark; the k-th separator gets the mark of hold time k.
[[nodiscard]] MacroSymbolList MarksRow(const MacroSymbolList& sequence, const MacroTimes& hold_times);

// The cells of a CMacroSetDisplay: entry i in cell i, or the last N entries of a longer list.
inline constexpr int kMaxDisplayCells = 50;
struct DisplayCells {
    std::array<MacroSymbol, kMaxDisplayCells> cells{};  // kMacroEnd: empty cell
    int count = 0;                                      // N
};
[[nodiscard]] DisplayCells ShowInDisplay(const MacroSymbolList& list, int cell_count);
// Where cell i of N sits in a display of the given client size: floor(i/N x W) to
// floor((i+1)/N x W) across, y = 4 to H - 3 down. Empty for a cell outside 0..N-1.
[[nodiscard]] QRect DisplayCellRect(int cell, int cell_count, QSize client);

// The record's fields as plain values and back.
[[nodiscard]] MacroWords StoredWords(const std::array<le_u32, kMacroSteps>& words);
[[nodiscard]] MacroTimes StoredTimes(const std::array<le_u16, kMacroSteps>& times);
void StoreWords(std::array<le_u32, kMacroSteps>& out, const MacroWords& words);
void StoreTimes(std::array<le_u16, kMacroSteps>& out, const MacroTimes& times);

// What a screen reader says for a step ("Square + Cross, short"; without a hold time for the step
// still being entered) and for a whole sequence (its steps joined by "; ").
[[nodiscard]] QString StepAccessibleText(std::span<const MacroSymbol> step, const uint16_t* hold_time);
[[nodiscard]] QString SequenceAccessibleText(const MacroSymbolList& sequence, const MacroTimes& hold_times);

}  // namespace halvex
