#pragma once
// Up/down arrows drawn from two two-state pictures (left half normal, right half under the
// pointer). Stepping is the ordinary up-down control's: a press on an arrow steps once, holding it
// repeats, and deltaPos reports each step before the position changes. With focus, Up / Right
// step up and Down / Left step down.

#include <QTimer>
#include <QWidget>

#include "ui/picture.h"

namespace halvex {

struct SpinButtonLook {
    // hot_half: 0 upper arrow under the pointer, 1 lower arrow, -1 none.
    static void paint(QPainter* painter, const QRect& rect, const Picture& up, const Picture& down,
                      int hot_half);
};

class CMySpinButtonCtrl : public QWidget {
    Q_OBJECT
public:
    explicit CMySpinButtonCtrl(QWidget* parent = nullptr);

    void SetPictures(const Picture& up, const Picture& down);
    void SetRange(int minimum, int maximum);
    void SetPosition(int position);
    [[nodiscard]] int position() const { return position_; }
    [[nodiscard]] int HotHalf() const;

signals:
    // Position before the step and the step (+1 up, -1 down), as the step notification carries.
    void deltaPos(int position, int delta);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Step();

    Picture up_;
    Picture down_;
    int minimum_ = 0;
    int maximum_ = 100;
    int position_ = 0;
    bool tracking_ = false;
    QPoint pointer_;
    int step_ = 0;
    QTimer repeat_timer_;
};

}  // namespace halvex
