#pragma once
// Text label with a picture behind it. A two-state picture shows its left half normally and its
// right part while the pointer is over the label. The main screen's profile name (id 1142) is
// written in white; other labels use their palette's text colour.

#include <QLabel>

#include "ui/hover_tracker.h"
#include "ui/picture.h"
#include "ui/strip_span.h"

namespace halvex {

inline constexpr int kProfileNameCaptionId = 1142;
// The caption of the profile name is large bold text, as the skin around it is drawn for.
inline constexpr int kProfileNameCaptionPixels = 20;

struct StaticLook {
    [[nodiscard]] static StripSpan Span(int picture_width, bool two_state, bool tracking);
    static void paint(QPainter* painter, const QRect& rect, const Picture& picture, bool two_state,
                      bool tracking);
};

class CMyStatic : public QLabel {
    Q_OBJECT
public:
    explicit CMyStatic(QWidget* parent = nullptr);

    void SetPicture(const Picture& picture, bool two_state);
    void SetControlId(int id);
    // The text goes on one line in this part of the label (label coordinates), left-aligned and
    // cut with an ellipsis where it does not fit; an empty area lets the label draw it as usual.
    void SetElidedTextArea(const QRect& area);
    [[nodiscard]] const QRect& elided_text_area() const { return elided_area_; }
    // The text as drawn there (the whole text when it fits).
    [[nodiscard]] QString DrawnText() const;
    [[nodiscard]] int controlId() const { return control_id_; }
    [[nodiscard]] bool tracking() const { return tracker_.tracking(); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    Picture picture_;
    bool two_state_ = false;
    int control_id_ = 0;
    QRect elided_area_;
    HoverTracker tracker_;
    bool keyboard_focus_ = false;  // the focus ring shows
};

}  // namespace halvex
