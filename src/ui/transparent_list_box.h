#pragma once
// List drawn over its screen's picture: a copy of the parent's pixels under it serves as the
// background, rows are written in the owner's bold font with an optional shadow, and optional mark
// pictures (selected / unselected) start each row. Rows that cannot be selected are written grey and
// get no mark.

#include <QColor>
#include <QImage>
#include <QListWidget>

#include "ui/picture.h"

namespace halvex {

inline constexpr int kListFontPixels = 30;
inline constexpr int kListDefaultItemHeight = 20;
inline constexpr int kListDefaultShadowOffset = 3;
inline constexpr int kListMarksTopGap = 2;
inline const QColor kListDisabledText{140, 140, 140};

struct ListLookOptions {
    QColor normal;
    QColor selected;
    bool shadow = false;
    int shadow_offset = kListDefaultShadowOffset;
    QColor shadow_color = Qt::black;
    // Rows that breathe: text of this pixel size centred in its row, marks inset from the row's
    // edges and mark_gap pixels between mark and text, names too long for the row elided. 0 keeps
    // the classic rows (30 px text at the row's top, against the mark).
    int font_pixels = 0;
    int mark_gap = 0;
};

class CTransparentListBox : public QListWidget {
    Q_OBJECT
public:
    explicit CTransparentListBox(QWidget* parent = nullptr);

    void SetUp(const QString& face, const ListLookOptions& options);
    void SetMarks(const Picture& selected, const Picture& unselected);
    // Row pitch used for hit-testing and painting.
    void SetItemHeight(int height);
    [[nodiscard]] int itemHeight() const { return item_height_; }
    // Height of the first row's text in the list font (20 until the list is set up with rows).
    [[nodiscard]] int measuredItemHeight() const { return measured_height_; }
    [[nodiscard]] int MeasureText(const QString& text) const;
    [[nodiscard]] const ListLookOptions& options() const { return options_; }
    // Forget the copied background; the next paint copies the parent again.
    void RefreshBackground() { background_ = QImage(); viewport()->update(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CopyParentBackground();
    void PaintRows(QPainter& painter);

    ListLookOptions options_;
    QFont font_;
    int item_height_ = kListDefaultItemHeight;
    int measured_height_ = kListDefaultItemHeight;
    bool marks_ = false;
    Picture mark_selected_;
    Picture mark_unselected_;
    QImage background_;
};

}  // namespace halvex
