#pragma once
// One picture stretched over the whole control; the help pictures use it. The owner assigns a new
// picture and shows or hides the control.

#include <QWidget>

#include "ui/picture.h"

namespace halvex {

class CMaskStatic : public QWidget {
    Q_OBJECT
public:
    explicit CMaskStatic(QWidget* parent = nullptr);
    void SetPicture(const Picture& picture);
    [[nodiscard]] const Picture& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Picture picture_;
};

}  // namespace halvex
