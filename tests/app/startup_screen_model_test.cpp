/*
 * Tests the start-up screen's decision rules without a window: which of Enter, Quit and the update
 * notice show for a set of inputs, and how two version texts are ordered. Each case gives inputs
 * and expected results, and the decision functions are called directly.
 */
#include <gtest/gtest.h>

#include "app/startup_screen_model.h"

namespace halvex {
namespace {

// Each row's expectations follow the first rule that matches its inputs. An expected notice of
// std::nullopt means the decision leaves the notice as it is, and only the start-up-done row
// expects that.
TEST(StartupVisibility, FirstMatchingRowDecides) {
    struct Case {
        const char* what;
        StartupInputs in;
        bool enter, quit;
        std::optional<bool> notice;
    };
    const QString v152 = QStringLiteral("1.52");
    const Case cases[] = {
        {"no pad: only Quit", {false, false, true, true, v152, QStringLiteral("1.60")}, false, true, false},
        {"no pad after start-up", {false, true, true, true, v152, v152}, false, true, false},
        {"start-up done: nothing, notice kept", {true, true, true, true, v152, QStringLiteral("1.60")}, false, false, std::nullopt},
        {"same versions: no notice", {true, false, true, true, v152, v152}, true, false, false},
        {"newer on server: notice", {true, false, true, true, v152, QStringLiteral("1.60")}, true, false, true},
        {"server unknown: no notice", {true, false, true, false, v152, QStringLiteral("1.60")}, true, false, false},
        {"pad version unknown: no notice", {true, false, false, true, QString(), QStringLiteral("1.60")}, true, false, false},
    };
    for (const auto& c : cases) {
        const auto v = DecideStartupVisibility(c.in);
        EXPECT_EQ(v.enter, c.enter) << c.what;
        EXPECT_EQ(v.quit, c.quit) << c.what;
        EXPECT_EQ(v.notice, c.notice) << c.what;
    }
}

// Versions are compared by code units, not as numbers. "1.6" beats "1.52" because '6' follows '5',
// and "1.100" loses because '1' precedes '5'. Equal texts are not newer, and any text is newer
// than an empty one.
TEST(VersionOrder, IsPlainCodeUnitOrder) {
    EXPECT_TRUE(IsNewerVersion(QStringLiteral("1.6"), QStringLiteral("1.52")));
    EXPECT_FALSE(IsNewerVersion(QStringLiteral("1.100"), QStringLiteral("1.52")));
    EXPECT_FALSE(IsNewerVersion(QStringLiteral("1.52"), QStringLiteral("1.52")));
    EXPECT_TRUE(IsNewerVersion(QStringLiteral("1.52"), QString()));
}

}  // namespace
}  // namespace halvex
