/*
 * Shows the names that the pad itself stores, by reading block 0 through the device link and
 * handing the result to ControllerProfilesModel. The constructor builds a close button and four
 * name labels, hides the main controls and starts the first read. ReadNames submits one session,
 * and OnNamesRead fills the labels from the model. The read is repeated whenever a pad arrives
 * while the screen exists.
 */
#include "profile/controller_profiles_screen.h"

#include "app/main_screen_state.h"
#include "controller/command_protocol.h"
#include "controller/command_sequences.h"
#include "controller/device_change_event.h"
#include "controller/device_link.h"
#include "layout/library_layout.h"
#include "ui/fitted_label.h"
#include "ui/fonts.h"
#include "ui/layout_geometry.h"
#include "ui/screen_host.h"

namespace halvex {
namespace {

namespace table = layout::library::controller;

// Character height given to each FittedLabel for a name.
constexpr int kNamePixels = 26;
const QColor kNameColour(255, 255, 255);
// The general block, which holds the four names.
constexpr int kGeneralBlockIndex = 0;

// One session: open, block 0, the pad's pause after a read, close whatever happened. Nothing when
// the session does not open or the block's sum is wrong.
std::optional<Block> ReadGeneralBlock(CommandProtocol& protocol)
{
    // Stays empty when the session fails to open or ReadBlock reports failure.
    std::optional<Block> out;
    if (protocol.SendCommand(SESSION_OPEN, 0)) {
        Block block{};
        if (protocol.ReadBlock(kGeneralBlockIndex, block)) out = block;
        // The pause follows only a session that opened. Without it, the close could come before
        // the pad is ready for it.
        protocol.pause(CommandSequences::kBlockReadPause);
    }
    (void)protocol.SendCommand(SESSION_CLOSE, 0);
    return out;
}

}  // namespace

CControllerProfiles::CControllerProfiles(ScreenHost& host)
    : HostedScreen(host), model_(host.screen_context().localisation.language)
{
    SetDimmed(ToQString(table::kOverlay));
    const layout::Row& close = layout::At(table::kControls, table::kClose);
    (void)AddButton(table::kClose, ToQString(close.picture), ToQRect(close.rect), ToQString(close.name));

    QFont font(QString::fromLatin1(kTextFace));
    font.setWeight(QFont::Bold);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        // The screen is the label's Qt parent, so the label lives as long as the screen does.
        auto* label = new FittedLabel(font, kNamePixels, kNameColour, this);
        Place(label, ToQRect(layout::At(table::kControls, table::kFirstName + slot).rect));
        RegisterControl(table::kFirstName + slot, label);
        names_[static_cast<std::size_t>(slot)] = label;
    }
    host.HideMainControls();
    // The labels hold no text until OnNamesRead runs.
    ReadNames();
}

void CControllerProfiles::ReadNames()
{
    reading_ = true;
    // The first lambda does all the pad I/O through the protocol. Its result goes to OnNamesRead,
    // which then updates the labels.
    host().device_link().Submit(this, [](CommandProtocol& protocol) { return ReadGeneralBlock(protocol); },
                                [this](std::optional<Block> block0) { OnNamesRead(block0); });
}

void CControllerProfiles::OnNamesRead(const std::optional<Block>& block0)
{
    // Cleared for both outcomes, so reading() turns false even when the read failed.
    reading_ = false;
    if (block0) {
        model_.ShowBlock(*block0);
    } else {
        model_.ShowNoController();
    }
    for (int slot = 0; slot < kSlotCount; ++slot) {
        names_[static_cast<std::size_t>(slot)]->setText(model_.names()[static_cast<std::size_t>(slot)]);
    }
}

void CControllerProfiles::OnCommand(int id)
{
    // Every other id is ignored.
    if (id == table::kClose) Close();
}

void CControllerProfiles::OnClose()
{
    // Undoes the HideMainControls call made by the constructor, and keeps the shared state flag in
    // step with it.
    host().ShowMainControls();
    host().state().main_controls_visible = true;
}

void CControllerProfiles::OnDeviceChange(const DeviceChangeEvent& event)
{
    const bool open = host().device_link().device_open();
    // An arrival only matters once the link reports the device open. It shows the screen again and
    // rereads the names.
    if (event.change == DeviceChange::Arrival && open) {
        show();
        raise();
        ReadNames();  // it may be another pad, or names written meanwhile
    } else if (event.change == DeviceChange::Removal && !open) {
        hide();
    }
}

}  // namespace halvex
