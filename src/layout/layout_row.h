#pragma once
// One row of a screen's layout table: the control's id, the picture it draws (as the screen names
// it, relative to the language folder), its rectangle in the 1280 x 720 screen and what kind of
// control it is. The screens place their controls from these tables, the picture generator draws
// and composes from them, and the tests compare the two. Plain values only: no Qt, no widgets.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace halvex::layout {

struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    constexpr bool operator==(const Rect&) const = default;
};

enum class Kind : int {
    Button,       // CHoverButton (image push button, tab, switch)
    Slider,       // CMySliderCtrl
    RangeSlider,  // CMyBothSliderCtrl
    Spin,         // CMySpinButtonCtrl
    Label,        // static text the program writes
    PictureLabel, // CMyStatic: text over a picture
    Picture,      // CMaskStatic: one picture stretched over the control
    Strength,     // CVibColorChange
    List,         // CTransparentListBox
    Edit,         // CLimitEdit
    Combo,        // CWEComboBox
    ArrowCombo,   // ArrawTopComboBox
    Cells,        // a row of input-symbol cells
    Progress,     // the platform's progress bar
    Area,         // hidden group box: only its rectangle is used
};

struct Row {
    int id = 0;
    std::string_view picture;  // empty: none, or chosen at run time
    Rect rect;
    Kind kind = Kind::Button;
    std::string_view name;  // what assistive technology reads, when the words are only in the picture
};

template <std::size_t N>
using Table = std::array<Row, N>;

// The row of id; a table lookup that fails is a programming error caught at compile time where
// the id is a constant (use in a constexpr context) and by the layout tests otherwise.
template <std::size_t N>
[[nodiscard]] constexpr const Row& At(const Table<N>& table, int id)
{
    const auto it = std::find_if(table.begin(), table.end(), [id](const Row& row) { return row.id == id; });
    if (it == table.end()) throw "no row with this id";  // not a constant expression: refused at compile time
    return *it;
}

template <std::size_t N>
[[nodiscard]] constexpr bool Has(const Table<N>& table, int id)
{
    return std::any_of(table.begin(), table.end(), [id](const Row& row) { return row.id == id; });
}

// Ids are unique within a table.
template <std::size_t N>
[[nodiscard]] constexpr bool IdsAreUnique(const Table<N>& table)
{
    for (std::size_t i = 0; i < N; ++i) {
        for (std::size_t j = i + 1; j < N; ++j) {
            if (table[i].id == table[j].id) return false;
        }
    }
    return true;
}

// Every rectangle lies inside the 1280 x 720 screen and is not empty.
inline constexpr int kScreenWidth = 1280;
inline constexpr int kScreenHeight = 720;
template <std::size_t N>
[[nodiscard]] constexpr bool RectsAreOnScreen(const Table<N>& table)
{
    return std::all_of(table.begin(), table.end(), [](const Row& row) {
        const Rect& r = row.rect;
        return r.w > 0 && r.h > 0 && r.x >= 0 && r.y >= 0 && r.x + r.w <= kScreenWidth && r.y + r.h <= kScreenHeight;
    });
}

// The file name the picture generator writes for a picture name: '/' for '\', lower case.
[[nodiscard]] inline std::string SkinFileName(std::string_view picture)
{
    std::string out(picture);
    for (char& c : out) {
        if (c == '\\') c = '/';
        else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace halvex::layout
