#pragma once
// One-thumb slider painted from a channel and a thumb picture. Reports WM_SLIDER_TRACK while the
// thumb moves and WM_SLIDER_RELEASE when a drag ends, after a quick click and whenever the pointer
// leaves; the screen then reads value(). With focus, the arrow keys (Up / Right more, Down / Left
// less) and Page Up / Page Down step the value; a key step reports a track and a release, as a
// whole short drag does.

#include <functional>

#include <QTime>
#include <QWidget>

#include "ui/picture.h"
#include "ui/slider_model.h"

namespace halvex {

struct SliderLook {
    static void paint(QPainter* painter, const QRect& rect, const Picture& channel,
                      const Picture& thumb, const QRect& thumb_rect);
};

class CMySliderCtrl : public QWidget {
    Q_OBJECT
public:
    explicit CMySliderCtrl(QWidget* parent = nullptr);

    void SetPictures(const Picture& channel, const Picture& thumb);
    void SetRange(double minimum, double maximum);
    void SetVertical(bool vertical);
    void SetInverted(bool inverted);
    void SetReadOnly(bool read_only);
    void SetValue(int value);
    void SetIdValue(int id) { id_value_ = id; }
    // The local clock used to tell a quick click; tests replace it.
    void SetClock(std::function<QTime()> clock) { clock_ = std::move(clock); }

    [[nodiscard]] int value() const { return model_.value(); }
    [[nodiscard]] int idValue() const { return id_value_; }
    [[nodiscard]] const SliderModel& model() const { return model_; }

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

    SliderModel model_;
    Picture channel_;
    Picture thumb_;
    int id_value_ = 0;
    std::function<QTime()> clock_ = [] { return QTime::currentTime(); };
};

}  // namespace halvex
