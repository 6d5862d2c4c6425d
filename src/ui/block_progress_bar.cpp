#include "ui/block_progress_bar.h"

#include <algorithm>

#include <QPainter>

namespace halvex {
namespace {
constexpr int kGap = 3;
const QColor kDoneColour(255, 255, 255);
const QColor kWaitingColour(255, 255, 255, 60);
}  // namespace

BlockProgressBar::BlockProgressBar(int steps, QWidget* parent) : QWidget(parent), steps_(std::max(steps, 1))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BlockProgressBar::SetDone(int done)
{
    done = std::clamp(done, 0, steps_);
    if (done == done_) return;
    done_ = done;
    update();
}

void BlockProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int cell = (width() - kGap * (steps_ - 1)) / steps_;
    for (int i = 0; i < steps_; ++i) {
        painter.fillRect(QRect(i * (cell + kGap), 0, cell, height()), i < done_ ? kDoneColour : kWaitingColour);
    }
}

}  // namespace halvex
