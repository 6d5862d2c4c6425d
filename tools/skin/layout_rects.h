// The layout tables' rectangles as the painter's types: the picture generator places and sizes
// what it draws by the same rows the screens use.
#pragma once

#include "layout/layout_row.h"

#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

namespace skin {

[[nodiscard]] constexpr QRect Rect(const halvex::layout::Row& row) {
  return {row.rect.x, row.rect.y, row.rect.w, row.rect.h};
}
[[nodiscard]] constexpr QRectF RectF(const halvex::layout::Row& row) { return QRectF(Rect(row)); }
[[nodiscard]] constexpr QSize Size(const halvex::layout::Row& row) { return {row.rect.w, row.rect.h}; }
// The generator's file name of the row's picture.
[[nodiscard]] inline QString FileName(std::string_view picture) {
  return QString::fromStdString(halvex::layout::SkinFileName(picture));
}

}  // namespace skin
