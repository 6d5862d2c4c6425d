#pragma once
// A row of symbol cells over a two-half background (left half normal, right half selected): the
// macro rows, the sequence and its hold-time marks, and the step being entered. N cells (1..50)
// share the width; each cell stretches its picture from y = 4 to the height less 3. The owner
// fills the cells; a display that takes the focus (the step being entered) redraws when it loses
// it, and a left press gives it the focus.

#include <array>

#include <QWidget>

#include "ui/picture.h"

namespace halvex {

inline constexpr int kMacroSetMaxCells = 50;

struct MacroSetLook {
    // Background half (right one when selected) over rect, then every cell with a picture.
    static void paint(QPainter* painter, const QRect& rect, const Picture& background, bool selected,
                      const std::array<Picture, kMacroSetMaxCells>& cells, int cell_count);
};

class CMacroSetDisplay : public QWidget {
    Q_OBJECT
public:
    explicit CMacroSetDisplay(QWidget* parent = nullptr);

    void SetBackground(const Picture& picture);
    void SetSelected(bool selected);
    [[nodiscard]] bool selected() const { return selected_; }
    // Limited to 1..50; cells beyond the count are kept but not drawn.
    void SetCellCount(int count);
    [[nodiscard]] int cellCount() const { return cell_count_; }
    // The display is redrawn only when the picture holds something (as a cell loaded from a file
    // that exists); an empty picture leaves the cell as it was. False for an index outside 0..49.
    bool SetCell(int index, const Picture& picture);
    void ClearCell(int index);
    void ClearCells();
    [[nodiscard]] const Picture& cell(int index) const;

signals:
    void pressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    Picture background_;
    bool selected_ = false;
    int cell_count_ = 1;
    std::array<Picture, kMacroSetMaxCells> cells_;
    bool keyboard_focus_ = false;  // the focus ring shows
};

}  // namespace halvex
