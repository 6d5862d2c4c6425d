/*
 * Maps help ids to picture names and shows one picture at a time in a mask control placed over a
 * fixed area. The screen passes its control messages to Handle, which shows the picture for a
 * message whose lparam is nonzero and hides it for one whose lparam is zero.
 */
#include "ui/help_pictures.h"

#include "ui/mask_static.h"
#include "ui/messages.h"
#include "ui/skin_screen.h"

namespace halvex {

HelpPictures::HelpPictures(SkinScreen* screen, const QRect& area)
    : QObject(screen), screen_(screen), mask_(new CMaskStatic(screen))
{
    mask_->setGeometry(area);
    mask_->hide();
}

// A second Add for the same help id replaces the earlier picture.
void HelpPictures::Add(int help_id, const QString& picture) { pictures_[help_id] = picture; }

bool HelpPictures::Handle(const ControlMessageEvent& message)
{
    if (message.message() != WM_HOVER_HELP) {
        return false;
    }
    const auto it = pictures_.find(static_cast<int>(message.wparam()));
    if (it == pictures_.end()) {
        return false;
    }
    if (message.lparam() != 0) {
        mask_->SetPicture(screen_->LoadPicture(it->second));
        // Raised so it lies above sibling controls, including those created after it.
        mask_->raise();
        mask_->show();
    } else {
        mask_->hide();
    }
    return true;
}

}  // namespace halvex
