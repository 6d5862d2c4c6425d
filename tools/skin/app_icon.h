// The program's icon in the skin's look: the pad on a dark tile, drawn from one list of shapes so
// the PNG sizes and the scalable SVG are the same picture.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <array>

namespace skin {

inline constexpr std::array<int, 3> kAppIconSizes{48, 128, 256};

// The icon at size x size pixels, with alpha.
[[nodiscard]] QImage RenderAppIcon(int size);

// The same icon as an SVG document.
[[nodiscard]] QByteArray AppIconSvg();

// Writes <out_dir>/hicolor/<n>x<n>/apps/<name>.png for every size and
// <out_dir>/hicolor/scalable/apps/<name>.svg; errors name what could not be written.
[[nodiscard]] QStringList WriteAppIcons(const QString& out_dir, const QString& name);

}  // namespace skin
