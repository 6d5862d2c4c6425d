#pragma once
// Five-level strength indicator cut from a strip of five equal parts; levels outside 1..5 show
// nothing. Its picture is drawn as decoded, without premultiplying.

#include <QWidget>

#include "ui/picture.h"

namespace halvex {

struct LevelLook {
    static void paint(QPainter* painter, const QRect& rect, const Picture& picture, int level);
};

class CVibColorChange : public QWidget {
    Q_OBJECT
public:
    explicit CVibColorChange(QWidget* parent = nullptr);
    void SetPicture(const Picture& picture);
    void SetLevel(int level);
    [[nodiscard]] int level() const { return level_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Picture picture_;
    int level_ = 1;
};

}  // namespace halvex
