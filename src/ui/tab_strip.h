#pragma once
// The five tabs on the left edge of the editor screens: four profile slots and the general
// settings. Exactly one tab shows its selected look. What a click does (change slot, open another
// editor) is the screen's business; the strip only reports it.

#include <array>

#include <QObject>
#include <QRect>

namespace halvex {

class CHoverButton;
class SkinScreen;

inline constexpr int kTabCount = 5;
inline constexpr int kGeneralTab = 4;

struct TabPlacement {
    int id;
    const char* picture;
    QRect rect;
};

using TabLayout = std::array<TabPlacement, kTabCount>;

// Positions on the editor screens (the main screen passes its own).
inline const TabLayout kEditorTabs = {{
    {1097, "main\\profile1.png", QRect(0, 0, 47, 134)},
    {1098, "main\\profile2.png", QRect(0, 134, 47, 134)},
    {1099, "main\\profile3.png", QRect(0, 268, 47, 134)},
    {1100, "main\\profile4.png", QRect(0, 402, 47, 134)},
    {1009, "main\\General.png", QRect(0, 537, 47, 181)},
}};

class TabStrip : public QObject {
    Q_OBJECT
public:
    TabStrip(SkinScreen* screen, const TabLayout& layout = kEditorTabs);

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
