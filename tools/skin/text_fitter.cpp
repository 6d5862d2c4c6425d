#include "text_fitter.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace skin {
namespace {

QString g_family = QStringLiteral("Liberation Sans");

// A translation marks where a long word may be broken with a soft hyphen; it is never drawn.
constexpr QChar kSoftHyphen(0x00AD);

QString Visible(QString text) { return text.remove(kSoftHyphen); }

// Greedy word wrap of one paragraph. A word that does not fit the rest of a line is broken at
// its last soft hyphen (drawn as "-") or after its last hard hyphen that does, so a compound goes
// onto two lines rather than shrinking; a word wider than the box alone stays on its own line.
QStringList WrapParagraph(const QString& paragraph, const QFontMetricsF& fm, double width) {
  QStringList lines;
  QString current;
  for (QString word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    for (;;) {
      const QString head = current.isEmpty() ? QString() : current + QLatin1Char(' ');
      if (fm.horizontalAdvance(Visible(head + word)) <= width) {
        current = head + word;
        break;
      }
      QString line;
      QString rest;
      for (int i = int(word.size()) - 2; i > 0; --i) {
        if (word[i] == kSoftHyphen) {
          line = Visible(head + word.left(i)) + QLatin1Char('-');
          rest = word.mid(i + 1);
        } else if (word[i] == QLatin1Char('-')) {
          line = Visible(head + word.left(i + 1));
          rest = word.mid(i + 1);
        } else {
          continue;
        }
        if (fm.horizontalAdvance(line) <= width) break;
        line.clear();
      }
      if (!line.isEmpty()) {
        lines << line;
        current.clear();
        word = rest;
        continue;
      }
      if (current.isEmpty()) {
        current = word;
        break;
      }
      lines << Visible(current);
      current.clear();
    }
  }
  if (!current.isEmpty()) lines << Visible(current);
  return lines;
}

bool LinesFit(const QStringList& lines, const QFontMetricsF& fm, const QRectF& box) {
  for (const QString& line : lines) {
    if (fm.horizontalAdvance(line) > box.width()) return false;
  }
  const double height = fm.height() + (lines.size() - 1) * fm.lineSpacing();
  return height <= box.height() + 0.5;
}

}  // namespace

void TextFitter::SetFamily(const QString& family) { g_family = family; }

QFont TextFitter::MakeFont(int px, bool bold, double letter_spacing) {
  QFont font(g_family);
  font.setPixelSize(px);
  font.setBold(bold);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setStyleStrategy(QFont::PreferAntialias);
  if (letter_spacing != 0.0) font.setLetterSpacing(QFont::PercentageSpacing, 100.0 + letter_spacing);
  return font;
}

TextFitter::Layout TextFitter::Fit(const QRectF& box, const QString& text, const TextStyle& style) {
  QStringList paragraphs = text.split(QLatin1Char('\n'));
  if (paragraphs.size() > 1 || style.max_lines == 1) {
    for (QString& paragraph : paragraphs) paragraph = Visible(paragraph);
  }
  for (int px = style.max_px; px >= style.floor_px; --px) {
    const QFontMetricsF fm(MakeFont(px, style.bold, style.letter_spacing));
    if (paragraphs.size() > 1 || style.max_lines == 1) {
      // Explicit breaks are kept as written; single-line boxes never wrap.
      if (paragraphs.size() <= style.max_lines && LinesFit(paragraphs, fm, box))
        return {px, paragraphs};
      if (paragraphs.size() > 1) continue;
      continue;
    }
    const QStringList lines = WrapParagraph(text, fm, box.width());
    if (lines.size() <= style.max_lines && LinesFit(lines, fm, box)) return {px, lines};
  }
  return {};
}

bool TextFitter::Draw(QPainter& painter, const QRectF& box, const QString& text,
                      const TextStyle& style) {
  const Layout layout = Fit(box, text, style);
  if (layout.lines.isEmpty()) return false;
  const QFont font = MakeFont(layout.px, style.bold, style.letter_spacing);
  const QFontMetricsF fm(font);
  const double block = fm.height() + (layout.lines.size() - 1) * fm.lineSpacing();
  double top = box.top() + (box.height() - block) / 2.0;
  if (style.align & Qt::AlignTop) top = box.top();
  if (style.align & Qt::AlignBottom) top = box.bottom() - block;
  painter.save();
  painter.setFont(font);
  painter.setPen(style.colour);
  for (const QString& line : layout.lines) {
    const double width = fm.horizontalAdvance(line);
    double left = box.left() + (box.width() - width) / 2.0;
    if (style.align & Qt::AlignLeft) left = box.left();
    if (style.align & Qt::AlignRight) left = box.right() - width;
    painter.drawText(QPointF(std::round(left), std::round(top + fm.ascent())), line);
    top += fm.lineSpacing();
  }
  painter.restore();
  return true;
}

}  // namespace skin
