#include <gtest/gtest.h>

#include "app/active_profile_change.h"

namespace halvex {
namespace {

TEST(ActiveProfileChange, ClosingALibraryRederivesMacroOnOfEverySlotByTheBackButtonRule) {
    ControllerImage image;
    MainScreenModel main(image, QStringLiteral("/data/"));
    struct Case {
        std::array<uint8_t, 4> bytes;
        uint8_t macro_before;
        uint8_t macro_after;
    };
    // Slot 0..3. All 31 means macros switched off, so it must not come back as on; a mix keeps
    // the switch; all 32 (shortcuts off) leaves both switches alone.
    const Case cases[kSlotCount] = {
        {{31, 31, 31, 31}, 1, 0},
        {{26, 30, 30, 30}, 0, 1},
        {{30, 31, 30, 31}, 0, 0},
        {{32, 32, 32, 32}, 0, 0},
    };
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const Case& c = cases[slot];
        std::copy(c.bytes.begin(), c.bytes.end(), image.GetProfile(slot).button_map.begin() + kFirstBackButton);
        main.state().macro_on[static_cast<std::size_t>(slot)] = c.macro_before;
        main.state().shortcuts_on[static_cast<std::size_t>(slot)] = 1;
    }
    RederiveMacroSwitches(main);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        EXPECT_EQ(main.state().macro_on[static_cast<std::size_t>(slot)], cases[slot].macro_after) << slot;
        EXPECT_EQ(main.state().shortcuts_on[static_cast<std::size_t>(slot)], 1) << slot;
    }
}

}  // namespace
}  // namespace halvex
