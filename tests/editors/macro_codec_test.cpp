// Macro step words to symbol lists and back, the marks row and what a display of N cells shows.
#include <gtest/gtest.h>

#include <vector>

#include "editors/macro_codec.h"

namespace halvex {
namespace {

// Builds a list from the given symbols and fails the case if push_back refuses any of them, so no
// case can quietly start from a shorter list.
MacroSymbolList List(std::initializer_list<MacroSymbol> symbols) {
    MacroSymbolList list;
    for (MacroSymbol s : symbols) EXPECT_TRUE(list.push_back(s));
    return list;
}

std::vector<MacroSymbol> Symbols(const MacroSymbolList& list) {
    return {list.symbols().begin(), list.symbols().end()};
}

// Only the leading words are given and the rest of the array stays zero; the first zero word ends
// a macro, as the last DecodeAndReencode case shows.
MacroWords Words(std::initializer_list<uint32_t> first) {
    MacroWords w{};
    std::copy(first.begin(), first.end(), w.begin());
    return w;
}

constexpr uint32_t Bit(int k) { return 1u << k; }

// The cases show the mapping. Input bits 4 to 25 decode to the symbol with the same number. The
// low four bits decode to a direction: 1, 2, 4 and 8 give 0 to 3, and 5, 9, 10 and 6 give 28 to
// 31. Symbol 26 joins the symbols of one step and 27 stands between steps.
TEST(MacroCodec, DecodeAndReencode) {
    struct Case {
        const char* name;
        MacroWords words;
        std::vector<MacroSymbol> decoded;
        MacroWords reencoded;
    };
    const Case cases[] = {
        {"empty macro", Words({}), {}, Words({})},
        {"one step of two buttons", Words({Bit(4) | Bit(5)}), {4, 26, 5}, Words({Bit(4) | Bit(5)})},
        {"straight directions", Words({1, 2, 4, 8}), {0, 27, 1, 27, 2, 27, 3}, Words({1, 2, 4, 8})},
        {"diagonals", Words({5, 9, 10, 6}), {28, 27, 29, 27, 30, 27, 31}, Words({5, 9, 10, 6})},
        {"direction before the buttons of its step", Words({5 | Bit(7), Bit(17)}), {28, 26, 7, 27, 17},
         Words({5 | Bit(7), Bit(17)})},
        {"bits without a picture survive", Words({Bit(12) | Bit(13) | Bit(16) | 0x03FC0000u}),
         {12, 26, 13, 26, 16, 26, 18, 26, 19, 26, 20, 26, 21, 26, 22, 26, 23, 26, 24, 26, 25},
         Words({Bit(12) | Bit(13) | Bit(16) | 0x03FC0000u})},
        {"bits 26..31 are lost", Words({Bit(4) | Bit(26) | Bit(31)}), {4}, Words({Bit(4)})},
        {"other direction values are lost", Words({3 | Bit(5), 15, 12 | Bit(6)}), {5, 27, 6}, Words({Bit(5), Bit(6)})},
        {"a step without symbols joins its neighbours once", Words({Bit(4), Bit(27), Bit(5)}), {4, 27, 5},
         Words({Bit(4), Bit(5)})},
        {"the first zero word ends the macro", Words({Bit(4), 0, Bit(5)}), {4}, Words({Bit(4)})},
    };
    // Each case is checked both ways, so bits that decoding drops show up as a reencoded value
    // that differs from words.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MacroSymbolList decoded = DecodeMacro(c.words);
        EXPECT_EQ(Symbols(decoded), c.decoded);
        EXPECT_EQ(EncodeMacro(decoded), c.reencoded);
    }
}

TEST(MacroCodec, ThirtyTwoFullStepsDecodeWithThirtyOneSeparators) {
    MacroWords words{};
    // 0x03FFFFF0 sets bits 4 to 25, which is 22 inputs, and the 5 adds a diagonal. That gives 23
    // symbols per step joined by 22 joins, so 32 steps make 32 × 45 entries plus 31 separators:
    // 1471, which is 32 × 23 × 2 − 1.
    words.fill(0x03FFFFF0u | 5);  // every input bit and a diagonal in every step
    const MacroSymbolList decoded = DecodeMacro(words);
    const auto s = decoded.symbols();
    EXPECT_EQ(std::count(s.begin(), s.end(), kMacroSeparator), 31);
    EXPECT_EQ(s.size(), 32u * 23u * 2u - 1u);
    EXPECT_EQ(EncodeMacro(decoded), words);
}

TEST(MacroCodec, EncodingIgnoresPlusMarksAndStepsBeyondTheLast) {
    // Symbols 32, 33 and 37 add nothing to the words, and 28 encodes back as direction value 5 in
    // the second word.
    MacroSymbolList list = List({4, 26, 32, 33, 37, 27, 28});
    EXPECT_EQ(EncodeMacro(list), Words({Bit(4), 5}));
    list = MacroSymbolList();
    // Forty one-symbol steps: encoding keeps the first 32, one per word, and drops the rest.
    for (int i = 0; i < 40; ++i) {
        list.push_back(5);
        list.push_back(kMacroSeparator);
    }
    const MacroWords words = EncodeMacro(list);
    EXPECT_TRUE(std::all_of(words.begin(), words.end(), [](uint32_t w) { return w == Bit(5); }));
}

TEST(MacroCodec, MarksStandUnderTheSeparatorsWithTheirHoldTimes) {
    struct Case {
        uint16_t hold;
        MacroSymbol mark;
    } const cases[] = {
        {0, 37}, {1, 33}, {64, 33}, {65, 34}, {1024, 34}, {1025, 35}, {2500, 35}, {2501, 36}, {65535, 36},
    };
    // The row has one entry per list entry: 32 under each symbol, and the hold-time mark under
    // each separator. The first separator reads times[0], which is 0 and gives 37; the second
    // reads times[1]. The edges are: 0 gives 37, 1 to 64 give 33, 65 to 1024 give 34, 1025 to 2500
    // give 35, and 2501 and up give 36.
    for (const Case& c : cases) {
        MacroTimes times{};
        times[1] = c.hold;
        const MacroSymbolList marks = MarksRow(List({4, 27, 5, 26, 6, 27, 7}), times);
        EXPECT_EQ(Symbols(marks), (std::vector<MacroSymbol>{32, 37, 32, 32, 32, c.mark, 32})) << c.hold;
    }
    EXPECT_TRUE(MarksRow(MacroSymbolList(), MacroTimes{}).empty());
}

TEST(MacroCodec, DisplayShowsTheListOrItsLastCells) {
    // A short list fills the first cells and leaves -1 after it, while count stays at the
    // display's 11.
    DisplayCells cells = ShowInDisplay(List({4, 26, 5}), 11);
    EXPECT_EQ(cells.count, 11);
    EXPECT_EQ(std::vector<MacroSymbol>(cells.cells.begin(), cells.cells.begin() + 4), (std::vector<MacroSymbol>{4, 26, 5, -1}));

    MacroSymbolList long_list;
    for (int i = 0; i < 20; ++i) long_list.push_back(i % 2 == 0 ? 4 + i / 2 : 27);
    // Twenty entries in 18 cells: the window holds the last 18, starting at entry 2, and the cell
    // after the last one shown holds kMacroEnd.
    cells = ShowInDisplay(long_list, 18);
    EXPECT_EQ(cells.cells[0], long_list.at(2));
    EXPECT_EQ(cells.cells[17], long_list.at(19));
    EXPECT_EQ(cells.cells[18], kMacroEnd);
}

TEST(MacroCodec, DisplayCellsShareTheWidthWithoutGapsOrOverlap) {
    const QSize client(542, 37);
    // Cell i starts at floor(i × 542 / 18) and ends one pixel before the next cell, so widths
    // differ by a pixel and the last cell ends on column 541, the client's right edge.
    EXPECT_EQ(DisplayCellRect(0, 18, client), QRect(0, 4, 30, 30));
    EXPECT_EQ(DisplayCellRect(1, 18, client).left(), 30);   // floor(542 / 18)
    EXPECT_EQ(DisplayCellRect(2, 18, client).left(), 60);   // floor(2 x 542 / 18)
    EXPECT_EQ(DisplayCellRect(17, 18, client).right(), 541);
    for (int i = 1; i < 11; ++i) {
        EXPECT_EQ(DisplayCellRect(i, 11, QSize(343, 37)).left(), DisplayCellRect(i - 1, 11, QSize(343, 37)).right() + 1);
    }
    // An index past the last cell, or a count of zero, gives a null rectangle.
    EXPECT_TRUE(DisplayCellRect(18, 18, client).isNull());
    EXPECT_TRUE(DisplayCellRect(0, 0, client).isNull());
}

TEST(MacroCodec, AccessibleTextReadsEachStepWithItsHoldTime) {
    MacroTimes times{};
    times[0] = 32;
    times[1] = 3072;
    const MacroSymbolList sequence = List({4, 26, 5, 27, 28, 26, 12});
    // A hold of 32 reads as short and 3072 as extra long; the last step gets no hold text, and bit
    // 12, which has no picture, is read as Input 12.
    EXPECT_EQ(SequenceAccessibleText(sequence, times), QStringLiteral("Square + Cross, short; Up-right + Input 12, extra long"));
    const MacroSymbol step[] = {17, 26, 15};
    EXPECT_EQ(StepAccessibleText(step, nullptr), QStringLiteral("Touch pad + R3"));
    EXPECT_EQ(MacroSymbolPicture(28), "macro\\macroChar\\PovRU.png");
    EXPECT_EQ(MacroSymbolPicture(12), "");
}

}  // namespace
}  // namespace halvex
