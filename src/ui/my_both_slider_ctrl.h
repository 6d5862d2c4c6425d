#pragma once
// Two-thumb range slider (trigger dead zones): channel, two thumbs and a fill picture marking the
// zones outside the thumbs. Reports WM_RANGE_TRACK while a thumb moves and WM_RANGE_RELEASE when a
// drag ends and whenever the pointer leaves. With focus, Left / Right step the low thumb and
// Down / Up the high thumb by one percent of the range, under the drag's limits.

#include <QWidget>

#include "ui/picture.h"
#include "ui/range_slider_model.h"

namespace halvex {

struct RangeSliderLook {
    static void paint(QPainter* painter, const QRect& rect, const RangeSliderModel& model,
                      const Picture& channel, const Picture& thumb, const Picture& fill);
};

class CMyBothSliderCtrl : public QWidget {
    Q_OBJECT
public:
    explicit CMyBothSliderCtrl(QWidget* parent = nullptr);

    void SetPictures(const Picture& channel, const Picture& thumb, const Picture& fill);
    void SetMaximum(int maximum);
    void SetReadOnly(bool read_only) { model_.SetReadOnly(read_only); }
    void SetLow(int value);
    void SetHigh(int value);
    void SetIdValue(int id) { id_value_ = id; }

    [[nodiscard]] int low() const { return model_.low(); }
    [[nodiscard]] int high() const { return model_.high(); }
    [[nodiscard]] int idValue() const { return id_value_; }
    [[nodiscard]] const RangeSliderModel& model() const { return model_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Apply(const SliderOutcome& outcome);
    // Hidden widgets get their resize event only when shown; the model follows size() at once.
    void SyncSize();

    RangeSliderModel model_;
    Picture channel_;
    Picture thumb_;
    Picture fill_;
    int id_value_ = 0;
};

}  // namespace halvex
