#pragma once
// Name field that refuses the characters a file name cannot hold. A refused typed character is
// dropped and the parent hears WM_NAME_CHAR_REFUSED (wParam = notification id); pasted or dropped
// text loses those characters the same way. At most 32 characters.

#include <QLineEdit>

namespace halvex {

class CLimitEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CLimitEdit(QWidget* parent = nullptr);
    void SetNotificationId(int id) { notification_id_ = id; }
    [[nodiscard]] int notificationId() const { return notification_id_; }

    // Called by the validator when inserted text had refused characters removed.
    void ReportRefused();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int notification_id_ = 0;
};

}  // namespace halvex
