#pragma once
// Name field that refuses the characters a file name cannot hold. A refused typed character is
// dropped and the parent hears WM_NAME_CHAR_REFUSED (wParam = notification id); pasted or dropped
// text loses those characters the same way, and the parent hears of it after the text change, so
// a screen that clears its warnings on every change still shows the refusal. At most 32
// characters.

#include <QLineEdit>

namespace halvex {

class CLimitEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CLimitEdit(QWidget* parent = nullptr);
    void SetNotificationId(int id) { notification_id_ = id; }
    [[nodiscard]] int notificationId() const { return notification_id_; }

    // Called by the validator when inserted text had refused characters removed.
    void NoteRefused();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ReportRefused();

    int notification_id_ = 0;
    int handling_ = 0;  // depth of events being handled
    bool refused_pending_ = false;
};

}  // namespace halvex
