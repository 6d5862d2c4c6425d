/*
 * Asks whether to save when a screen with changed values is left, by switching the screen into a
 * prompt state and back. The Yes and No buttons are built hidden and forward their clicks as
 * signals. Ask keeps the current background, shows the prompt background and overlay, hides the
 * listed controls and shows the buttons; Dismiss undoes each of these steps. up_ makes repeated
 * Ask or Dismiss calls do nothing.
 */
#include "ui/save_prompt.h"

#include "ui/accessible_names.h"
#include "ui/hover_button.h"
#include "ui/skin_screen.h"

namespace halvex {

SavePrompt::SavePrompt(SkinScreen* screen, SavePromptLayout layout)
    : QObject(screen), screen_(screen), layout_(std::move(layout))
{
    const int language = screen_->context().localisation.language;
    yes_ = screen_->AddButton(layout_.yes_id, QString::fromLatin1(kSaveYesPicture), layout_.yes_rect,
                              AccessibleName(ButtonRole::Yes, language));
    no_ = screen_->AddButton(layout_.no_id, QString::fromLatin1(kSaveNoPicture), layout_.no_rect,
                             AccessibleName(ButtonRole::No, language));
    yes_->hide();
    no_->hide();
    connect(yes_, &QAbstractButton::clicked, this, &SavePrompt::yes);
    connect(no_, &QAbstractButton::clicked, this, &SavePrompt::no);
}

bool SavePrompt::Back(bool values_differ)
{
    // Unchanged values let the caller leave at once; otherwise the prompt opens and the caller
    // must stay.
    if (!values_differ) {
        return true;
    }
    Ask();
    return false;
}

void SavePrompt::Ask()
{
    if (up_) {
        return;
    }
    up_ = true;
    // The current background is kept before the screen releases it, so Dismiss can put it back.
    saved_background_ = screen_->background();
    screen_->ReleaseBackground();
    screen_->SetBackground(layout_.background);
    screen_->SetOverlay(layout_.overlay);
    hidden_by_us_.clear();
    for (int id : layout_.hidden) {
        QWidget* control = screen_->Control(id);
        // Only controls visible now are hidden and remembered, so Dismiss does not show one that
        // was already hidden.
        if (control != nullptr && !control->isHidden()) {
            control->hide();
            hidden_by_us_.push_back(control);
        }
    }
    yes_->show();
    no_->show();
}

void SavePrompt::Dismiss()
{
    if (!up_) {
        return;
    }
    up_ = false;
    yes_->hide();
    no_->hide();
    screen_->ClearOverlay();
    screen_->SetBackgroundPicture(saved_background_);
    // A QPointer becomes null if its control is deleted while the prompt is up, so such entries
    // are skipped.
    for (const QPointer<QWidget>& control : hidden_by_us_) {
        if (control) {
            control->show();
        }
    }
    hidden_by_us_.clear();
}

}  // namespace halvex
