#pragma once
// A bar of equal cells, drawn by the program: how many of a known number of steps are done. No
// picture of the set carries it. Two looks: the activation's thin row of white cells (one cell per
// block), and the skinned bar of the firmware update (a dark well with accent cells, several steps
// to a cell, the current cell filling as its steps are done).

#include <QColor>
#include <QRect>
#include <QWidget>

class QPainter;

namespace halvex {

struct BlockBarLook {
    int cells = 0;  // cells drawn; 0: one per step
    int gap = 3;    // between cells
    int inset = 0;  // between the edge (or the well's border) and the cells
    int radius = 0; // corners of the well
    QColor done{255, 255, 255};
    QColor waiting{255, 255, 255, 60};
    QColor well{Qt::transparent};    // behind the cells
    QColor border{Qt::transparent};  // around the well

    // Five white cells on the activation picture.
    [[nodiscard]] static BlockBarLook Activation();
    // The picture set's colours: the well of its sliders and lists, its accent for what is done.
    [[nodiscard]] static BlockBarLook Skinned(int cells);
};

// The painting, apart from the widget so that it can be rendered into an image and checked.
struct BlockBarPainter {
    static void Paint(QPainter& painter, const QRect& rect, const BlockBarLook& look, int steps, int done);
    // How much of cell i (0..1) shows done.
    [[nodiscard]] static double CellFill(int cell, int cells, int steps, int done);
};

class BlockProgressBar : public QWidget {
    Q_OBJECT
public:
    BlockProgressBar(int steps, QWidget* parent, BlockBarLook look = BlockBarLook::Activation());

    void SetDone(int done);
    [[nodiscard]] int done() const { return done_; }
    [[nodiscard]] int steps() const { return steps_; }
    [[nodiscard]] const BlockBarLook& look() const { return look_; }

signals:
    void doneChanged(int done);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int steps_;
    int done_ = 0;
    BlockBarLook look_;
};

}  // namespace halvex
