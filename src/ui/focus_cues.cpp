#include "ui/focus_cues.h"

#include <QPainter>
#include <QPen>

namespace halvex {

void PaintFocusRing(QPainter& painter, const QRect& rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kFocusRingShadow, 1));
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    QPen ring(kFocusRingColour, kFocusRingWidth);
    ring.setJoinStyle(Qt::MiterJoin);
    painter.setPen(ring);
    // A pen of width 2 straddles its path: inset so both pixels stay inside the control.
    painter.drawRect(QRectF(rect).adjusted(2, 2, -2, -2));
    painter.restore();
}

void PaintHoverCue(QPainter& painter, const QRect& rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    QPen pen(kHoverCueColour, 1, Qt::DotLine);
    painter.setPen(pen);
    painter.drawRect(rect.adjusted(1, 1, -2, -2));
    painter.restore();
}

}  // namespace halvex
