#pragma once
// The five tabs on the left edge of the editor screens: four profile slots and the general
// settings. Exactly one tab shows its selected look. What a click does (change slot, open another
// editor) is the screen's business; the strip only reports it.

#include <array>

#include <QObject>

#include "layout/tab_strip_layout.h"

namespace halvex {

class CHoverButton;
class SkinScreen;

inline constexpr int kTabCount = 5;
inline constexpr int kGeneralTab = 4;

using TabLayout = std::array<layout::Row, kTabCount>;

// Positions on the editor screens.
inline constexpr const TabLayout& kEditorTabs = layout::tab_strip::kControls;

class TabStrip : public QObject {
    Q_OBJECT
public:
    TabStrip(SkinScreen* screen, const TabLayout& tabs = kEditorTabs);

    void Select(int tab);  // 0..3 a slot, 4 the general settings
    [[nodiscard]] int selected() const { return selected_; }
    [[nodiscard]] CHoverButton* button(int tab) const;

signals:
    void slotClicked(int slot);
    void generalClicked();

private:
    std::array<CHoverButton*, kTabCount> buttons_{};
    int selected_ = -1;
};

}  // namespace halvex
