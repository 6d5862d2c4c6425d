// The program's icon: the same picture at every size, a rounded tile with clear corners, and an
// SVG that an XML reader accepts.
#include "app_icon.h"
#include "skin_test_app.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

TEST(AppIcon, EverySizeIsATileWithClearCornersAndAnOpaqueMiddle) {
  EnsureSkinApp();
  for (const int size : skin::kAppIconSizes) {
    SCOPED_TRACE(size);
    const QImage icon = skin::RenderAppIcon(size);
    ASSERT_EQ(icon.size(), QSize(size, size));
    EXPECT_TRUE(icon.hasAlphaChannel());
    for (const QPoint corner : {QPoint(0, 0), QPoint(size - 1, 0), QPoint(0, size - 1), QPoint(size - 1, size - 1)})
      EXPECT_EQ(qAlpha(icon.pixel(corner)), 0) << corner.x() << ',' << corner.y();
    EXPECT_EQ(qAlpha(icon.pixel(size / 2, size / 2)), 255);
  }
  // The small sizes are the large one scaled: the pad's accent outline is where the 256 px one has it.
  const QImage large = skin::RenderAppIcon(256).scaled(48, 48, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  const QImage small = skin::RenderAppIcon(48);
  int far = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 48; ++x)
      far += std::abs(qGray(large.pixel(x, y)) - qGray(small.pixel(x, y))) > 64;
  EXPECT_LT(far, 48 * 48 / 20);
}

TEST(AppIcon, SvgIsWellFormedWithOnePathPerShape) {
  const QByteArray svg = skin::AppIconSvg();
  QXmlStreamReader xml(svg);
  int paths = 0;
  bool view_box = false;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == QLatin1String("svg"))
      view_box = xml.attributes().value(QLatin1String("viewBox")) == QLatin1String("0 0 256 256");
    if (xml.name() == QLatin1String("path")) {
      ++paths;
      EXPECT_FALSE(xml.attributes().value(QLatin1String("d")).isEmpty());
      const auto fill = xml.attributes().value(QLatin1String("fill"));
      EXPECT_TRUE(fill.startsWith(u'#') || fill.startsWith(QLatin1String("url(#"))) << fill.toString().toStdString();
    }
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_TRUE(view_box);
  EXPECT_GE(paths, 3);
}

}  // namespace
