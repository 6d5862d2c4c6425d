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

// One screen's table seen through Qt types: `using Layout = ScreenLayout<table::kControls>;` and
// then Layout::RectOf(id) and so on. A lookup of a missing id is refused where the id is constant.
template <const auto& kTable>
struct ScreenLayout {
    [[nodiscard]] static constexpr const layout::Row& Row(int id) { return layout::At(kTable, id); }
    [[nodiscard]] static constexpr QRect RectOf(int id) { return ToQRect(Row(id).rect); }
    [[nodiscard]] static QString PictureOf(int id) { return ToQString(Row(id).picture); }
    [[nodiscard]] static QString NameOf(int id) { return ToQString(Row(id).name); }
};

}  // namespace halvex
