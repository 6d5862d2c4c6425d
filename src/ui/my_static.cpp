/*
 * Draws a label's picture behind its text and switches a two-state picture to its hot part while
 * the hover tracker reports the pointer over it. event() feeds every event to the tracker and
 * repaints on a change before QLabel handles the event. The text is drawn by QLabel itself, or,
 * once an elided area is set, by paintEvent as one line cut with an ellipsis. A focus ring is
 * added only when focus came by keyboard. SetControlId restyles the profile-name caption in bold
 * white.
 */
#include "ui/my_static.h"

#include <QFocusEvent>
#include <QPainter>

#include "ui/focus_cues.h"
#include "ui/fonts.h"

namespace halvex {

// A one-state picture uses all w columns. A two-state one uses its left half at rest and the
// strip's hot span under the pointer.
StripSpan StaticLook::Span(int w, bool two_state, bool tracking)
{
    if (!two_state) {
        return {0, w};
    }
    return tracking ? strip::StaticHot(w) : strip::LeftHalf(w);
}

void StaticLook::paint(QPainter* painter, const QRect& rect, const Picture& picture, bool two_state,
                       bool tracking)
{
    if (picture.isEmpty()) {
        return;
    }
    const StripSpan span = Span(picture.width(), two_state, tracking);
    picture.draw(*painter, rect, QRect(span.x0, 0, span.width(), picture.height()));
}

CMyStatic::CMyStatic(QWidget* parent) : QLabel(parent)
{
    setMouseTracking(true);
    WatchKeyboardNavigation();
    setAutoFillBackground(false);
}

void CMyStatic::SetPicture(const Picture& picture, bool two_state)
{
    picture_ = picture;
    two_state_ = two_state;
    update();
}

void CMyStatic::SetControlId(int id)
{
    control_id_ = id;
    // Only the caption id changes palette and font. A later call with another id keeps what was
    // set before.
    if (id == kProfileNameCaptionId) {
        QPalette p = palette();
        p.setColor(QPalette::WindowText, Qt::white);
        setPalette(p);
        QFont caption(QString::fromLatin1(kTextFace));
        caption.setPixelSize(kProfileNameCaptionPixels);
        caption.setBold(true);
        setFont(caption);
    }
}

void CMyStatic::SetElidedTextArea(const QRect& area)
{
    elided_area_ = area;
    update();
}

QString CMyStatic::DrawnText() const
{
    if (elided_area_.isEmpty()) return text();
    return fontMetrics().elidedText(text(), Qt::ElideRight, elided_area_.width());
}

bool CMyStatic::event(QEvent* event)
{
    if (tracker_.Feed(event) != HoverTracker::Change::None) {
        update();
    }
    return QLabel::event(event);
}

void CMyStatic::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        StaticLook::paint(&painter, rect(), picture_, two_state_, tracker_.tracking());
        if (!elided_area_.isEmpty()) {
            painter.setFont(font());
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(elided_area_, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, DrawnText());
        }
    }
    if (elided_area_.isEmpty()) QLabel::paintEvent(event);  // the text over the picture
    // The ring shows only while focus that arrived by keyboard is still held.
    if (keyboard_focus_ && hasFocus()) {
        QPainter painter(this);
        PaintFocusRing(painter, rect());
    }
}

void CMyStatic::focusInEvent(QFocusEvent* event)
{
    // Back from another window: as it was.
    if (event->reason() != Qt::ActiveWindowFocusReason) keyboard_focus_ = FocusCameByKeyboard(event->reason());
    QLabel::focusInEvent(event);
    update();
}

void CMyStatic::focusOutEvent(QFocusEvent* event)
{
    // Losing focus to another window or to a popup keeps the flag, so the ring returns as it was
    // when focus comes back.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) {
        keyboard_focus_ = false;
    }
    QLabel::focusOutEvent(event);
    update();
}

}  // namespace halvex
