#pragma once
// One picture stretched over the whole control: help pictures, and the remapping screen's cells.
// The owner assigns a new picture and shows or hides the control. Like a picture label it lets
// clicks through to what is below, unless the owner asks it to notify (the cells): then a left
// press is reported as clicked().

#include <QWidget>

#include "ui/picture.h"

namespace halvex {

class CMaskStatic : public QWidget {
    Q_OBJECT
public:
    explicit CMaskStatic(QWidget* parent = nullptr);
    void SetPicture(const Picture& picture);
    [[nodiscard]] const Picture& picture() const { return picture_; }
    void SetNotify(bool notify);
    [[nodiscard]] bool notifies() const { return !testAttribute(Qt::WA_TransparentForMouseEvents); }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    Picture picture_;
};

}  // namespace halvex
