/*
 * Holds the names and remapping-screen pictures of the 22 input codes, indexed by code, and looks
 * up a code's cell picture.
 */
#include "editors/input_symbols.h"

namespace halvex {

// Each entry sits at its code's index, so the three braced-empty entries at 12, 13 and 16 hold
// only empty views.
const std::array<InputSymbol, kInputCodeCount> input_symbols = {{
    {u"POV Right", "map\\mapChar\\right.png", "map\\mapPovR.png"},
    {u"POV Left", "map\\mapChar\\left.png", "map\\mapPovL.png"},
    {u"POV Up", "map\\mapChar\\up.png", "map\\mapPovUp.png"},
    {u"POV Down", "map\\mapChar\\down.png", "map\\mapPovD.png"},
    {u"\u25A1", "map\\mapChar\\Square.png", "map\\mapSquare.png"},
    {u"\u00D7", "map\\mapChar\\cross.png", "map\\mapX.png"},
    {u"\u25CB", "map\\mapChar\\cir.png", "map\\mapO.png"},
    {u"\u25B3", "map\\mapChar\\tri.png", "map\\mapTri.png"},
    {u"L1", "map\\mapChar\\L1.png", "map\\mapL1.png"},
    {u"R1", "map\\mapChar\\R1.png", "map\\mapR1.png"},
    {u"L2", "map\\mapChar\\L2.png", "map\\mapL2.png"},
    {u"R2", "map\\mapChar\\R2.png", "map\\mapR2.png"},
    {},
    {},
    {u"L3", "map\\mapChar\\L3.png", "map\\mapL3.png"},
    {u"R3", "map\\mapChar\\R3.png", "map\\mapR3.png"},
    {},
    {u"Touch", "map\\mapChar\\Touch.png", "map\\mapTouch.png"},
    {u"M1", "map\\mapChar\\M1.png", "map\\mapM1.png"},
    {u"M2", "map\\mapChar\\M2.png", "map\\mapM2.png"},
    {u"M3", "map\\mapChar\\M3.png", "map\\mapM3.png"},
    {u"M4", "map\\mapChar\\M4.png", "map\\mapM4.png"},
}};

std::string_view InputCellPicture(int value) {
    // Rejecting values outside 0 to 21 keeps the index inside the table: 22 or -1 return an empty
    // view, as 12, 13 and 16 do through their empty entries.
    if (value < 0 || value >= kInputCodeCount) return {};
    return input_symbols[static_cast<std::size_t>(value)].cell_picture;
}

}  // namespace halvex
