// The pad's inputs as vector glyphs (one family for the remapping cells, the macro cells and
// the pad drawing), and the drawing of the whole pad with one input picked out.
#pragma once

#include "picture_recipe.h"

#include <QColor>
#include <QRectF>

class QPainter;

namespace skin {

enum class Glyph {
  Square, Cross, Circle, Triangle,
  L1, R1, L2, R2, L3, R3, Touch,
  Up, Down, Left, Right, UpRight, DownRight, DownLeft, UpLeft,
  M1, M2, M3, M4,
  Plus, Separator,
  HoldS, HoldM, HoldL, HoldE, HoldN,
  Null,
};

void DrawGlyph(QPainter& painter, const RenderContext& ctx, const QRectF& box, Glyph glyph,
               const QColor& colour);

// A symbol cell: the glyph on a small chip, transparent around it.
Recipe GlyphCell(Glyph glyph);

enum class PadPart {
  None, Cross, Circle, Square, Triangle, L1, R1, L2, R2, L3, R3, Touch, Up, Down, Left, Right,
  M1, M2, M3, M4,
};

// The pad seen from the front, with its four back buttons in a row below; part is lit.
void DrawPad(QPainter& painter, const RenderContext& ctx, const QRectF& area, PadPart part);

}  // namespace skin
