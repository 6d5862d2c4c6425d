#include "ui/save_prompt.h"

#include "ui/accessible_names.h"
#include "ui/hover_button.h"
#include "ui/skin_screen.h"

namespace halvex {

SavePrompt::SavePrompt(SkinScreen* screen, QString prompt_background)
    : QObject(screen), screen_(screen), prompt_background_(std::move(prompt_background))
{
}

bool SavePrompt::Back(bool values_differ)
{
    if (!values_differ) {
        return true;
    }
    if (!up_) {
        ShowQuestion();
    }
    return false;
}

void SavePrompt::ShowQuestion()
{
    up_ = true;
    screen_->ReleaseBackground();
    screen_->SetBackground(prompt_background_);
    screen_->SetOverlay(QString::fromLatin1(kSavePromptPicture));
    for (QObject* child : screen_->children()) {
        if (child->isWidgetType()) {
            static_cast<QWidget*>(child)->hide();
        }
    }
    const int language = screen_->context().localisation.language;
    yes_ = new CHoverButton(screen_);
    yes_->setGeometry(kSaveYesRect);
    yes_->SetPicture(screen_->LoadPicture(QString::fromLatin1(kSaveYesPicture)));
    yes_->setAccessibleName(AccessibleName(ButtonRole::Yes, language));
    no_ = new CHoverButton(screen_);
    no_->setGeometry(kSaveNoRect);
    no_->SetPicture(screen_->LoadPicture(QString::fromLatin1(kSaveNoPicture)));
    no_->setAccessibleName(AccessibleName(ButtonRole::No, language));
    connect(yes_, &QAbstractButton::clicked, this, &SavePrompt::yes);
    connect(no_, &QAbstractButton::clicked, this, &SavePrompt::no);
    yes_->show();
    no_->show();
}

}  // namespace halvex
