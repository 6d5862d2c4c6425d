#pragma once
// Combo box with a two-state frame picture and one two-state picture per item (up to five). A left
// press tells the parent (WM_ARROW_COMBO_CLICKED with the owner's id value) before the list opens.

#include <array>

#include <QComboBox>

#include "ui/hover_tracker.h"
#include "ui/picture.h"

namespace halvex {

inline constexpr int kArrowComboItems = 5;
inline constexpr int kArrowComboItemTop = 9;

struct ArrowComboLook {
    static void paint(QPainter* painter, const QRect& rect, const Picture& frame, bool hot,
                      const Picture* current_item);
};

class ArrawTopComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ArrawTopComboBox(QWidget* parent = nullptr);

    void SetFramePicture(const Picture& picture);
    // Item pictures beyond the fifth are ignored.
    void SetItemPicture(int index, const Picture& picture);
    [[nodiscard]] const Picture* ItemPicture(int index) const;
    void SetIdValue(int id) { id_value_ = id; }
    [[nodiscard]] int idValue() const { return id_value_; }
    // Height of the rows of the open list (their pictures are stretched into it); 0 leaves them
    // at their pictures' height.
    void SetItemHeight(int height) { item_height_ = height; }
    [[nodiscard]] int itemHeight() const { return item_height_; }
    [[nodiscard]] bool Hot() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    Picture frame_;
    std::array<Picture, kArrowComboItems> items_;
    bool hovered_ = false;
    int id_value_ = 0;
    int item_height_ = 0;
    HoverTracker tracker_;
};

}  // namespace halvex
