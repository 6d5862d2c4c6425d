#pragma once
// Swallows key presses of Enter, and of Escape and Space unless told otherwise, anywhere inside a
// screen before any of its widgets sees them, so no key closes a screen or clicks a focused button.

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace halvex {

// EnterSpace: Escape reaches the screen (the firmware update screen leaves on it, as on Cancel).
enum class SwallowedKeys { EnterEscapeSpace, EnterEscape, EnterSpace };

class KeySwallowFilter : public QObject {
    Q_OBJECT
public:
    KeySwallowFilter(QWidget* screen, SwallowedKeys keys);
    ~KeySwallowFilter() override;

    [[nodiscard]] static bool IsSwallowed(int key, SwallowedKeys keys);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> screen_;
    SwallowedKeys keys_;
};

}  // namespace halvex
