#pragma once
// The layout tables' plain values as Qt types, for the screens that place their controls by them.

#include <string_view>

#include <QRect>
#include <QString>

#include "layout/layout_row.h"

namespace halvex {

[[nodiscard]] constexpr QRect ToQRect(layout::Rect r) { return QRect(r.x, r.y, r.w, r.h); }

[[nodiscard]] inline QString ToQString(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace halvex
