/*
 * Maps each MacroSymbol to its picture path and its spoken name by indexing two parallel tables
 * with the symbol's value, and sorts a hold time into one of the five hold-time mark symbols.
 * Values outside 0..kMacroSymbolCount-1 give an empty picture and an empty name. HoldTimeName is
 * HoldTimeMark followed by MacroSymbolName, so a hold time is read out with the same words as its
 * mark.
 */
#include "editors/macro_symbol.h"

#include <array>

namespace halvex {
namespace {

// Indexed directly by symbol value, so the entry order must follow the constants in
// macro_symbol.h; empty entries are the symbols drawn without a picture.
constexpr std::array<std::string_view, kMacroSymbolCount> kPictures = {
    "macro\\macroChar\\PovR.png", "macro\\macroChar\\PovL.png", "macro\\macroChar\\PovU.png",
    "macro\\macroChar\\PovD.png", "macro\\macroChar\\Square.png", "macro\\macroChar\\Cross.png",
    "macro\\macroChar\\Cir.png", "macro\\macroChar\\tri.png", "macro\\macroChar\\L1.png",
    "macro\\macroChar\\R1.png", "macro\\macroChar\\L2.png", "macro\\macroChar\\R2.png",
    {}, {},
    "macro\\macroChar\\L3.png", "macro\\macroChar\\R3.png",
    {},
    "macro\\macroChar\\TP.png",
    {}, {}, {}, {}, {}, {}, {}, {},
    "macro\\macroChar\\add.png", "macro\\macroChar\\sub.png",
    "macro\\macroChar\\PovRU.png", "macro\\macroChar\\PovRD.png", "macro\\macroChar\\PovLD.png",
    "macro\\macroChar\\PovLU.png",
    "macro\\macroChar\\Null.png", "macro\\macroChar\\S.png", "macro\\macroChar\\M.png",
    "macro\\macroChar\\L.png", "macro\\macroChar\\E.png", "macro\\macroChar\\N.png",
};

// Same order as kPictures; a null entry makes MacroSymbolName fall back to a numbered name rather
// than returning nothing.
constexpr std::array<const char*, kMacroSymbolCount> kNames = {
    "Right", "Left", "Up", "Down", "Square", "Cross", "Circle", "Triangle", "L1", "R1", "L2", "R2",
    nullptr, nullptr, "L3", "R3", nullptr, "Touch pad",
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    "plus", "then", "Up-right", "Down-right", "Down-left", "Up-left",
    "", "short", "medium", "long", "extra long", "no hold",
};

// Inclusive upper bounds of the short, medium and long marks; any time above kLongUpTo is extra
// long.
constexpr uint16_t kShortUpTo = 64;
constexpr uint16_t kMediumUpTo = 1024;
constexpr uint16_t kLongUpTo = 2500;

}  // namespace

std::string_view MacroSymbolPicture(MacroSymbol symbol) {
    // The negative kMacroEnd and anything past the table both land here, so callers may pass list
    // entries unchecked.
    if (symbol < 0 || symbol >= kMacroSymbolCount) return {};
    return kPictures[static_cast<std::size_t>(symbol)];
}

// Checked in rising order, so the first bound a time fits under wins: 64 gives short, 65 medium,
// 2500 long, 2501 extra long, and only 0 gives the no-hold mark.
MacroSymbol HoldTimeMark(uint16_t hold_time) {
    if (hold_time == 0) return kMacroMarkNone;
    if (hold_time <= kShortUpTo) return kMacroMarkShort;
    if (hold_time <= kMediumUpTo) return kMacroMarkMedium;
    if (hold_time <= kLongUpTo) return kMacroMarkLong;
    return kMacroMarkExtraLong;
}

QString MacroSymbolName(MacroSymbol symbol) {
    if (symbol < 0 || symbol >= kMacroSymbolCount) return QString();
    const char* name = kNames[static_cast<std::size_t>(symbol)];
    // Inputs without a name of their own are still read out, so a stored bit is never silent.
    if (name == nullptr) return QStringLiteral("Input %1").arg(symbol);
    return QString::fromLatin1(name);
}

QString HoldTimeName(uint16_t hold_time) { return MacroSymbolName(HoldTimeMark(hold_time)); }

}  // namespace halvex
