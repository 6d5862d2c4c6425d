#pragma once
// Image push button with hover, selected, three-part and toggle looks. Clicks are the ordinary
// button's (clicked()); with help reporting on it tells its screen when the pointer rests on it
// and when it leaves (WM_HOVER_HELP).

#include <QAbstractButton>

#include "ui/hover_button_look.h"
#include "ui/hover_tracker.h"
#include "ui/picture.h"

namespace halvex {

// Clicks the control that holds the keyboard focus (Enter, Escape and Space stay swallowed).
inline constexpr Qt::Key kActivationKey = Qt::Key_F2;

class CHoverButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CHoverButton(QWidget* parent = nullptr);

    // Replaces the picture (the caller has prepared it). A button without a picture draws nothing
    // and still clicks.
    void SetPicture(const Picture& picture);
    [[nodiscard]] const Picture& picture() const { return picture_; }
    [[nodiscard]] bool stripLoaded() const { return strip_loaded_; }

    void SetActive(bool active);
    void SetNormalState(bool normal);
    void SetHoverLook(bool on) { hover_look_ = on; }
    void SetHelpReporting(int help_id);  // 0 turns it off
    void SetThreePart(bool three_part, bool first_part = false);
    void SetToggleMode(bool toggle_mode);
    void SetToggleOn(bool on);

    [[nodiscard]] const HoverButtonState& state() const { return state_; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Rests();
    void Left();

    Picture picture_;
    bool strip_loaded_ = false;
    bool hover_look_ = true;
    int help_reporting_ = 0;
    int help_id_ = 0;
    HoverButtonState state_;
    HoverTracker tracker_;
    bool keyboard_focus_ = false;  // the focus ring shows
};

}  // namespace halvex
