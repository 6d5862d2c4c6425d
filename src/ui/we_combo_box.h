#pragma once
// Combo box drawn from a three-part picture (disabled, normal, hot). A left press tells the parent
// (WM_COMBO_CLICKED with the owner's id value) before the list opens.

#include "ui/picture.h"
#include "ui/skin_combo_box.h"
#include "ui/strip_span.h"

namespace halvex {

inline const QColor kComboSelectedRow{0, 170, 170};
// The closed combo's text: light on the dark picture, clear of its left edge.
inline constexpr QPoint kComboTextOrigin{8, 5};
inline const QColor kComboText{236, 242, 244};
inline const QColor kComboTextDisabledLook{92, 102, 112};
// Below this the closed combo's text is not made any smaller.
inline constexpr int kComboTextFloorPixels = 9;

struct ComboLook {
    [[nodiscard]] static StripSpan Span(int picture_width, bool disabled_look, bool hot);
    // The text stands whole inside the combo whatever its height: moved up, then made smaller.
    static void paint(QPainter* painter, const QRect& rect, const Picture& picture,
                      bool disabled_look, bool hot, const QString& text);
    [[nodiscard]] static int ComboTextTop(int line_height, int combo_height);
    [[nodiscard]] static QFont FittedComboFont(QFont font, int combo_height);
};

class CWEComboBox : public SkinComboBox {
    Q_OBJECT
public:
    explicit CWEComboBox(QWidget* parent = nullptr);

    void SetPicture(const Picture& picture);
    void SetDisabledLook(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Picture picture_;
    bool disabled_look_ = false;
};

}  // namespace halvex
