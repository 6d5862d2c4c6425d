// Fits a text into its box: measured, shrunk down to a floor size, wrapped where lines fit.
#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

namespace skin {

struct TextStyle {
  int max_px = 16;     // preferred pixel size
  int floor_px = 10;   // smallest size still readable; below it the text does not fit
  int max_lines = 1;   // wrapping allowed up to this many lines
  bool bold = false;
  Qt::Alignment align = Qt::AlignCenter;
  QColor colour;
  double letter_spacing = 0.0;  // percent; titles are spaced out a little
};

class TextFitter {
 public:
  // Family used for every text of the skin (the Arial metric twin the program registers).
  static void SetFamily(const QString& family);
  [[nodiscard]] static QFont MakeFont(int px, bool bold, double letter_spacing = 0.0);

  // Draws text into box; returns false (and draws nothing) when it cannot fit at the floor size.
  [[nodiscard]] static bool Draw(QPainter& painter, const QRectF& box, const QString& text,
                                 const TextStyle& style);

  // Lines and pixel size text would be drawn with; empty lines when it does not fit.
  struct Layout {
    int px = 0;
    QStringList lines;
  };
  [[nodiscard]] static Layout Fit(const QRectF& box, const QString& text, const TextStyle& style);
};

}  // namespace skin
