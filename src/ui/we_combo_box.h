#pragma once
// Combo box drawn from a three-part picture (disabled, normal, hot). A left press tells the parent
// (WM_COMBO_CLICKED with the owner's id value) before the list opens.

#include <QComboBox>

#include "ui/hover_tracker.h"
#include "ui/picture.h"
#include "ui/strip_span.h"

namespace halvex {

inline const QColor kComboSelectedRow{0, 170, 170};
inline constexpr QPoint kComboTextOrigin{2, 5};

struct ComboLook {
    [[nodiscard]] static StripSpan Span(int picture_width, bool disabled_look, bool hot);
    static void paint(QPainter* painter, const QRect& rect, const Picture& picture,
                      bool disabled_look, bool hot, const QString& text);
};

class CWEComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit CWEComboBox(QWidget* parent = nullptr);

    void SetPicture(const Picture& picture);
    void SetDisabledLook(bool on);
    void SetIdValue(int id) { id_value_ = id; }
    [[nodiscard]] int idValue() const { return id_value_; }
    // Height of the rows of the open list; 0 leaves them at the font's height.
    void SetItemHeight(int height) { item_height_ = height; }
    [[nodiscard]] int itemHeight() const { return item_height_; }
    [[nodiscard]] bool Hot() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    Picture picture_;
    bool disabled_look_ = false;
    bool hovered_ = false;
    int id_value_ = 0;
    int item_height_ = 0;
    HoverTracker tracker_;
};

}  // namespace halvex
