#pragma once
// Combo box drawn from a three-part picture (disabled, normal, hot). A left press tells the parent
// (WM_COMBO_CLICKED with the owner's id value) before the list opens.

#include "ui/picture.h"
#include "ui/skin_combo_box.h"
#include "ui/strip_span.h"

namespace halvex {

inline const QColor kComboSelectedRow{0, 170, 170};
inline constexpr QPoint kComboTextOrigin{2, 5};

struct ComboLook {
    [[nodiscard]] static StripSpan Span(int picture_width, bool disabled_look, bool hot);
    static void paint(QPainter* painter, const QRect& rect, const Picture& picture,
                      bool disabled_look, bool hot, const QString& text);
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
