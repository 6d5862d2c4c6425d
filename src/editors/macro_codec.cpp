/*
 * Converts macros between stored step words and the symbol lists the screen draws. It also
 * derives, from those lists, the marks row, the visible cells, the cell geometry and the
 * screen-reader text. Separators split a list into steps, and step k pairs with hold time k
 * throughout.
 */
#include "editors/macro_codec.h"

#include <algorithm>

#include <QStringList>

namespace halvex {
namespace {

constexpr uint32_t kDirectionMask = 0x0F;
constexpr int kFirstInputBit = 4;

// Direction values of a step word and their symbols.
struct Direction {
    uint32_t value;
    MacroSymbol symbol;
};
// Each diagonal is the OR of its two cardinal bits: up-right 5 = up 4 | right 1, and down-left 10
// = down 8 | left 2.
constexpr std::array<Direction, 8> kDirections = {{
    {1, kMacroRight}, {2, kMacroLeft}, {4, kMacroUp}, {8, kMacroDown},
    {5, kMacroUpRight}, {9, kMacroDownRight}, {10, kMacroDownLeft}, {6, kMacroUpLeft},
}};

// kMacroEnd stands for no symbol. Nibble 0 and combinations such as 3 or 7 land here, and
// DecodeMacro then adds nothing for the direction.
MacroSymbol DirectionSymbol(uint32_t value) {
    for (const Direction& d : kDirections) {
        if (d.value == value) return d.symbol;
    }
    return kMacroEnd;
}

uint32_t DiagonalValue(MacroSymbol s) {
    for (const Direction& d : kDirections) {
        if (d.symbol == s) return d.value;
    }
    return 0;
}

}  // namespace

// Example: words {0x31, 0x04, 0} decode to Right + 4 + 5, separator, Up, end. 0x31 holds direction
// 1 and bits 4 and 5, the second word holds up, and the zero third word stops decoding.
MacroSymbolList DecodeMacro(const MacroWords& words) {
    MacroSymbolList list;
    std::size_t n = 0;
    const auto append = [&](MacroSymbol s) {
        list.set(n++, s);
        list.set(n++, kMacroPlus);
    };
    for (std::size_t j = 0; j < kMacroSteps; ++j) {
        const uint32_t w = words[j];
        const MacroSymbol direction = DirectionSymbol(w & kDirectionMask);
        if (direction != kMacroEnd) append(direction);
        for (int k = kFirstInputBit; k <= kMacroLastInputBit; ++k) {
            if ((w >> k) & 1u) append(k);
        }
        const bool more = j + 1 < kMacroSteps && words[j + 1] != 0;
        // The last "+" appended becomes the separator, or the end; a step without symbols adds
        // nothing, so its neighbours are joined by a single separator.
        if (n > 0) list.set(n - 1, more ? kMacroSeparator : kMacroEnd);
        if (!more) break;
    }
    return list;
}

// Symbols 0..kMacroLastInputBit set the bit of their own number, and diagonals OR in their table
// value. "+" and kMacroEnd set nothing. So 4 + 5, separator, up-right gives words 0x30 and 5.
MacroWords EncodeMacro(const MacroSymbolList& list) {
    MacroWords words{};
    std::size_t step = 0;
    for (const MacroSymbol s : list.symbols()) {
        if (s == kMacroSeparator) {
            ++step;
            continue;
        }
        if (step >= kMacroSteps) break;  // never more than 32 steps
        if (s >= 0 && s <= kMacroLastInputBit) {
            words[step] |= 1u << s;
        } else if (s >= kMacroUpRight && s <= kMacroUpLeft) {
            words[step] |= DiagonalValue(s);
        }
    }
    return words;
}

// Example: A sep B sep C marks positions 1 and 3 with hold times 0 and 1. The last step's time has
// no separator after it, so it gets no mark.
MacroSymbolList MarksRow(const MacroSymbolList& sequence, const MacroTimes& hold_times) {
    MacroSymbolList marks;
    std::size_t k = 0;
    const auto symbols = sequence.symbols();
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        MacroSymbol mark = kMacroMarkBlank;
        if (symbols[i] == kMacroSeparator && k < kMacroSteps) mark = HoldTimeMark(hold_times[k++]);
        marks.set(i, mark);
    }
    return marks;
}

DisplayCells ShowInDisplay(const MacroSymbolList& list, int cell_count) {
    DisplayCells out;
    out.cells.fill(kMacroEnd);
    out.count = std::clamp(cell_count, 1, kMaxDisplayCells);
    const auto symbols = list.symbols();
    const std::size_t n = static_cast<std::size_t>(out.count);
    // With 20 symbols and 18 cells, first is 2: the two oldest symbols scroll off and the newest
    // sits in the last cell.
    const std::size_t first = symbols.size() > n ? symbols.size() - n : 0;
    for (std::size_t i = first; i < symbols.size(); ++i) out.cells[i - first] = symbols[i];
    return out;
}

QRect DisplayCellRect(int cell, int cell_count, QSize client) {
    constexpr int kTop = 4;
    constexpr int kBottomMargin = 3;
    if (cell_count < 1 || cell < 0 || cell >= cell_count) return {};
    // The product is taken in 64 bits so i x width cannot overflow. Width 180 over 18 cells gives
    // cell 1 the span x 10..19, since a two-point QRect is inclusive.
    const auto edge = [&](int i) { return static_cast<int>(static_cast<int64_t>(i) * client.width() / cell_count); };
    return QRect(QPoint(edge(cell), kTop), QPoint(edge(cell + 1) - 1, client.height() - kBottomMargin - 1));
}

MacroWords StoredWords(const std::array<le_u32, kMacroSteps>& words) {
    MacroWords out{};
    for (std::size_t i = 0; i < kMacroSteps; ++i) out[i] = words[i].get();
    return out;
}

MacroTimes StoredTimes(const std::array<le_u16, kMacroSteps>& times) {
    MacroTimes out{};
    for (std::size_t i = 0; i < kMacroSteps; ++i) out[i] = times[i].get();
    return out;
}

void StoreWords(std::array<le_u32, kMacroSteps>& out, const MacroWords& words) {
    for (std::size_t i = 0; i < kMacroSteps; ++i) out[i].set(words[i]);
}

void StoreTimes(std::array<le_u16, kMacroSteps>& out, const MacroTimes& times) {
    for (std::size_t i = 0; i < kMacroSteps; ++i) out[i].set(times[i]);
}

QString StepAccessibleText(std::span<const MacroSymbol> step, const uint16_t* hold_time) {
    QStringList inputs;
    for (const MacroSymbol s : step) {
        if (s != kMacroPlus) inputs << MacroSymbolName(s);
    }
    QString text = inputs.join(QStringLiteral(" + "));
    if (hold_time != nullptr) text += QStringLiteral(", ") + HoldTimeName(*hold_time);
    return text;
}

QString SequenceAccessibleText(const MacroSymbolList& sequence, const MacroTimes& hold_times) {
    QStringList steps;
    const auto symbols = sequence.symbols();
    std::size_t begin = 0;
    std::size_t k = 0;
    // The loop runs one past the end so the last step, which has no separator after it, is flushed
    // too. k counts every separator, empty steps included, so step k keeps hold time k.
    for (std::size_t i = 0; i <= symbols.size(); ++i) {
        if (i < symbols.size() && symbols[i] != kMacroSeparator) continue;
        const uint16_t* hold = k < kMacroSteps ? &hold_times[k] : nullptr;
        if (i > begin) steps << StepAccessibleText(symbols.subspan(begin, i - begin), hold);
        ++k;
        begin = i + 1;
    }
    return steps.join(QStringLiteral("; "));
}

}  // namespace halvex
