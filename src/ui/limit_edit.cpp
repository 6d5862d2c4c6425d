/*
 * Name field that drops refused characters on two paths: typed keys are stopped in keyPressEvent,
 * and every other insertion is cleaned by NameValidator, which calls NoteRefused. While QLineEdit
 * is still inside event(), the report waits in refused_pending_ and is sent once the outermost
 * event() returns.
 */
#include "ui/limit_edit.h"

#include <algorithm>

#include <QKeyEvent>
#include <QValidator>

#include "ui/messages.h"
#include "ui/name_characters.h"

namespace halvex {

namespace {

// Catches refused characters that arrive by any way other than typing (paste, drop, input method).
class NameValidator : public QValidator {
public:
    explicit NameValidator(CLimitEdit* edit) : QValidator(edit), edit_(edit) {}

    State validate(QString& input, int& pos) const override
    {
        const QString kept = WithoutRefusedCharacters(input);
        if (kept.size() != input.size()) {
            // The cursor keeps its place among the kept characters: with one refused character
            // before the cursor at pos 3, before_cursor holds 2 characters and pos becomes 2.
            const QString before_cursor = WithoutRefusedCharacters(input.left(pos));
            input = kept;
            pos = static_cast<int>(std::min(before_cursor.size(), kept.size()));
            edit_->NoteRefused();
        }
        // Always Acceptable, because the input has already been cleaned and nothing is left to
        // refuse.
        return Acceptable;
    }

private:
    CLimitEdit* edit_;
};

bool HasRefused(const QString& text)
{
    return std::any_of(text.begin(), text.end(), IsRefusedNameCharacter);
}

}  // namespace

CLimitEdit::CLimitEdit(QWidget* parent) : QLineEdit(parent)
{
    setMaxLength(kProfileNameMaxLength);
    setValidator(new NameValidator(this));
}

void CLimitEdit::ReportRefused()
{
    SendToScreen(this, WM_NAME_CHAR_REFUSED, notification_id_, 0);
}

void CLimitEdit::NoteRefused()
{
    if (handling_ > 0) {
        refused_pending_ = true;  // told once the edit has finished with the event
    } else {
        ReportRefused();
    }
}

bool CLimitEdit::event(QEvent* event)
{
    // handling_ counts nested event() calls, so a held report goes out only after the outermost
    // call, once the text change has been handled.
    ++handling_;
    const bool result = QLineEdit::event(event);
    --handling_;
    if (handling_ == 0 && refused_pending_) {
        refused_pending_ = false;
        ReportRefused();
    }
    return result;
}

void CLimitEdit::keyPressEvent(QKeyEvent* event)
{
    // The whole key press is eaten if any character of its text is refused, so nothing of it is
    // inserted.
    if (HasRefused(event->text())) {
        event->accept();
        ReportRefused();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

}  // namespace halvex
