#pragma once
// A label over its screen's picture that writes its text with FitText: transparent, never clipped.

#include <QColor>
#include <QWidget>

#include "ui/fitted_block.h"

namespace halvex {

class FittedLabel : public QWidget {
    Q_OBJECT
public:
    // font: face and weight; wanted_pixels: the character height to start from.
    FittedLabel(QFont font, int wanted_pixels, QColor colour, QWidget* parent = nullptr);

    void setText(const QString& text);
    [[nodiscard]] const QString& text() const { return text_; }
    void SetWantedPixels(int pixels);
    void SetPlacement(BlockPlacement placement);
    [[nodiscard]] const FittedText& fitted() const { return fitted_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Refit();

    QFont font_;
    int wanted_pixels_;
    BlockPlacement placement_ = BlockPlacement::kCentre;
    QColor colour_;
    QString text_;
    FittedText fitted_;
};

}  // namespace halvex
