#pragma once
// What the two skinned combo boxes share: the owner's id value, hover tracking for the hot look,
// the height of the open list's rows, and telling the parent of a left press (with the owner's id
// value) before the list opens.

#include <QComboBox>

#include "ui/hover_tracker.h"
#include "ui/messages.h"

namespace halvex {

class SkinComboBox : public QComboBox {
    Q_OBJECT
public:
    void SetIdValue(int id) { id_value_ = id; }
    [[nodiscard]] int idValue() const { return id_value_; }
    // Height of the rows of the open list; 0 leaves them at their natural height.
    void SetItemHeight(int height) { item_height_ = height; }
    [[nodiscard]] int itemHeight() const { return item_height_; }
    // Hovered, or its list is open.
    [[nodiscard]] bool Hot() const;
    // A row's size with the item height applied.
    [[nodiscard]] QSize RowSize(QSize natural) const;

protected:
    SkinComboBox(QWidget* parent, Message click_message);

    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    Message click_message_;
    bool hovered_ = false;
    int id_value_ = 0;
    int item_height_ = 0;
    HoverTracker tracker_;
};

}  // namespace halvex
