#pragma once
// Combo box with a two-state frame picture and one two-state picture per item (up to five). A left
// press tells the parent (WM_ARROW_COMBO_CLICKED with the owner's id value) before the list opens.

#include <array>

#include "ui/picture.h"
#include "ui/skin_combo_box.h"

namespace halvex {

inline constexpr int kArrowComboItems = 5;
inline constexpr int kArrowComboItemTop = 9;

struct ArrowComboLook {
    static void paint(QPainter* painter, const QRect& rect, const Picture& frame, bool hot,
                      const Picture* current_item);
    // Where the current item's picture (one half of it, of size item) stands in the closed combo.
    [[nodiscard]] static QRect ItemPlace(QSize item, QSize combo);
};

class ArrawTopComboBox : public SkinComboBox {
    Q_OBJECT
public:
    explicit ArrawTopComboBox(QWidget* parent = nullptr);

    void SetFramePicture(const Picture& picture);
    // Item pictures beyond the fifth are ignored.
    void SetItemPicture(int index, const Picture& picture);
    [[nodiscard]] const Picture* ItemPicture(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Picture frame_;
    std::array<Picture, kArrowComboItems> items_;
};

}  // namespace halvex
