/*
 * Builds the shared name screen from its layout rows: Save and Back buttons, the name edit and a
 * hidden warning strip, then hides the main screen's controls and focuses the edit. Text changes
 * and refused characters go to ProfileNameModel, which says whether the warning area needs
 * redrawing, and ShowWarning then asks it for the picture. Save passes the edit's text and the
 * host's controller image to the model and touches the main screen only on success. Device arrival
 * and removal show or hide the screen as the device link opens or closes.
 */
#include "profile/profile_name_screen.h"

#include <algorithm>

#include "app/active_profile_change.h"
#include "app/main_screen_model.h"
#include "app/main_screen_state.h"
#include "controller/device_link.h"
#include "controller/device_change_event.h"
#include "ui/fonts.h"
#include "ui/hover_button.h"
#include "ui/layout_geometry.h"
#include "ui/limit_edit.h"
#include "ui/mask_static.h"
#include "ui/screen_host.h"

namespace halvex {
namespace {

constexpr int kNamePoints = 15;

const layout::Row& RowOf(std::span<const layout::Row> rows, int id)
{
    // The id must be in the table, because the found row is dereferenced directly.
    return *std::find_if(rows.begin(), rows.end(), [id](const layout::Row& row) { return row.id == id; });
}

}  // namespace

// Example: an edit at (40, 100) sized 200×30 and a warning area at (10, 140) sized 300×20 give a
// strip at (40, 140) sized 200×20.
QRect WarningStripRect(const QRect& edit, const QRect& warning_area)
{
    return QRect(edit.x(), warning_area.y(), edit.width(), warning_area.height());
}

ProfileNameScreen::ProfileNameScreen(ScreenHost& host, const NameScreenIds& ids)
    : HostedScreen(host, nullptr, SwallowedKeys::EnterEscape), ids_(ids),
      model_(ids.mode, host.model().data_folder())
{
    SetDimmed(ToQString(ids_.overlay));
    for (const int id : {ids_.save, ids_.back}) {
        const layout::Row& row = RowOf(ids_.rows, id);
        (void)AddButton(id, ToQString(row.picture), ToQRect(row.rect), ToQString(row.name));
    }

    const layout::Row& name_row = RowOf(ids_.rows, ids_.name);
    edit_ = new CLimitEdit(this);
    Place(edit_, ToQRect(name_row.rect));
    edit_->setAccessibleName(ToQString(name_row.name));
    QFont font(QString::fromLatin1(kTextFace));
    font.setPointSize(kNamePoints);
    edit_->setFont(font);
    // The refused-character message carries this id as its wparam, which is how OnControlMessage
    // tells that it comes from this edit.
    edit_->SetNotificationId(ids_.name);
    connect(edit_, &QLineEdit::textChanged, this, [this] {
        if (model_.OnTextChanged()) ShowWarning();
    });
    RegisterControl(ids_.name, edit_);

    warning_ = new CMaskStatic(this);
    Place(warning_, WarningStripRect(ToQRect(name_row.rect), ToQRect(RowOf(ids_.rows, ids_.warning).rect)));
    warning_->hide();
    RegisterControl(ids_.warning, warning_);

    // The rename screen's OnClose shows them again.
    host.HideMainControls();
    edit_->setFocus();
}

void ProfileNameScreen::ShowWarning()
{
    const QString picture = model_.WarningPicture();
    if (picture.isEmpty()) {
        warning_->hide();
        return;
    }
    warning_->SetPicture(LoadPicture(picture));
    warning_->show();
    // Whatever the picture set holds, the warning is also there for assistive technology.
    warning_->setAccessibleName(picture);
}

void ProfileNameScreen::Save()
{
    // Once closing has begun, a second Save does nothing.
    if (closing()) return;
    const NameSaveOutcome outcome = model_.Save(edit_->text(), host().image());
    if (!outcome.saved()) {
        ShowWarning();
        return;
    }
    // This is reached only after the model has written the file and changed the image, so a failed
    // save leaves the main screen as it was.
    AdoptActiveProfile(host().model(), outcome.name, outcome.path);
    host().ShowProfileName();
    Close();
}

void ProfileNameScreen::Back()
{
    if (closing()) return;
    if (ids_.mode == NamingMode::kCreate) {
        // Create mode rebuilds the switch state from the active slot before leaving.
        host().DeriveSlotSwitches(host().image().active_slot());
        host().RefreshSwitchButtons();
    }
    Close();
}

void ProfileNameScreen::OnCommand(int id)
{
    if (id == ids_.save) {
        Save();
    } else if (id == ids_.back) {
        Back();
    }
}

bool ProfileNameScreen::OnControlMessage(const ControlMessageEvent& message)
{
    if (message.message() == WM_NAME_CHAR_REFUSED && message.wparam() == ids_.name) {
        if (model_.OnRefusedCharacter()) ShowWarning();
        return true;
    }
    return HostedScreen::OnControlMessage(message);
}

void ProfileNameScreen::OnDeviceChange(const DeviceChangeEvent& event)
{
    const bool open = host().device_link().device_open();
    if (event.change == DeviceChange::Arrival && open) {
        show();
        raise();
    } else if (event.change == DeviceChange::Removal && !open) {
        hide();
    }
}

}  // namespace halvex
