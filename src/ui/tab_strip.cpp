/*
 * Builds a screen's row of tab buttons from its layout, each registered on the screen under its
 * row id, with an accessible name for its role in the screen's language. A slot tab click only
 * emits slotClicked(tab), leaving selection to the listener; the general tab selects itself before
 * emitting generalClicked.
 */
#include "ui/tab_strip.h"

#include "ui/accessible_names.h"
#include "ui/hover_button.h"
#include "ui/layout_geometry.h"
#include "ui/skin_screen.h"

namespace halvex {

namespace {
constexpr std::array<ButtonRole, kTabCount> kTabRoles = {
    ButtonRole::ProfileSlot1, ButtonRole::ProfileSlot2, ButtonRole::ProfileSlot3,
    ButtonRole::ProfileSlot4, ButtonRole::GeneralSettings,
};
}  // namespace

TabStrip::TabStrip(SkinScreen* screen, const TabLayout& tabs) : QObject(screen)
{
    const int language = screen->context().localisation.language;
    for (int tab = 0; tab < kTabCount; ++tab) {
        const layout::Row& place = tabs[static_cast<std::size_t>(tab)];
        CHoverButton* button =
            screen->AddButton(place.id, ToQString(place.picture), ToQRect(place.rect),
                              AccessibleName(kTabRoles[static_cast<std::size_t>(tab)], language));
        // Qt calls slots in connection order, so the screen's OnCommand(id), connected by
        // AddButton, sees the click before these signals go out.
        connect(button, &QAbstractButton::clicked, this, [this, tab] {
            if (tab == kGeneralTab) {
                Select(kGeneralTab);
                emit generalClicked();
            } else {
                emit slotClicked(tab);
            }
        });
        buttons_[static_cast<std::size_t>(tab)] = button;
    }
}

void TabStrip::Select(int tab)
{
    selected_ = tab;
    for (int i = 0; i < kTabCount; ++i) {
        // At most one button ends up active; a tab outside 0..kTabCount-1 leaves all of them
        // inactive.
        buttons_[static_cast<std::size_t>(i)]->SetActive(i == tab);
    }
}

CHoverButton* TabStrip::button(int tab) const
{
    if (tab < 0 || tab >= kTabCount) {
        return nullptr;
    }
    return buttons_[static_cast<std::size_t>(tab)];
}

}  // namespace halvex
