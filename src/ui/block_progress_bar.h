#pragma once
// A thin bar of equal cells, drawn by the program: how many of a known number of steps are done
// (the five blocks of an activation). No picture of the set carries it.

#include <QWidget>

namespace halvex {

class BlockProgressBar : public QWidget {
    Q_OBJECT
public:
    BlockProgressBar(int steps, QWidget* parent);

    void SetDone(int done);
    [[nodiscard]] int done() const { return done_; }
    [[nodiscard]] int steps() const { return steps_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int steps_;
    int done_ = 0;
};

}  // namespace halvex
