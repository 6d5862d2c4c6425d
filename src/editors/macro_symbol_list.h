#pragma once
// A macro in displayed form: MacroSymbols up to the first negative entry, at most 2048 of them.
// Fixed storage, so editing and capture never allocate.

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

#include "editors/macro_symbol.h"

namespace halvex {

inline constexpr std::size_t kMacroListCapacity = 2048;

class MacroSymbolList {
public:
    MacroSymbolList() { Clear(); }

    void Clear() { entries_.fill(kMacroEnd); }

    // Entries before the first negative one.
    [[nodiscard]] std::size_t size() const {
        return static_cast<std::size_t>(std::find_if(entries_.begin(), entries_.end(), [](MacroSymbol s) { return s < 0; }) -
                                        entries_.begin());
    }
    [[nodiscard]] bool empty() const { return entries_[0] < 0; }
    [[nodiscard]] std::span<const MacroSymbol> symbols() const { return std::span(entries_).first(size()); }

    // Raw access by position, as the step being entered is edited at its cursor; positions from
    // kMacroListCapacity on read as the end.
    [[nodiscard]] MacroSymbol at(std::size_t i) const { return i < kMacroListCapacity ? entries_[i] : kMacroEnd; }
    void set(std::size_t i, MacroSymbol s) {
        if (i < kMacroListCapacity) entries_[i] = s;
    }

    // False (and nothing changed) when the list is full.
    bool push_back(MacroSymbol s) {
        const std::size_t n = size();
        if (n >= kMacroListCapacity) return false;
        entries_[n] = s;
        return true;
    }
    // The list cut to its first n entries.
    void truncate(std::size_t n) {
        std::fill(entries_.begin() + static_cast<std::ptrdiff_t>(std::min(n, kMacroListCapacity)), entries_.end(), kMacroEnd);
    }

    [[nodiscard]] bool operator==(const MacroSymbolList& other) const {
        return std::ranges::equal(symbols(), other.symbols());
    }

private:
    // One more than the capacity, so a full list is still ended by a negative entry.
    std::array<MacroSymbol, kMacroListCapacity + 1> entries_;
};

}  // namespace halvex
