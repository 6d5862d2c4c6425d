#pragma once
// Which horizontal part of a picture strip a control shows. Every control picture is a strip of
// looks side by side; these are the cut rules, kept apart from the widgets so they can be checked
// without painting.

namespace halvex {

struct StripSpan {
    int x0 = 0;  // first column
    int x1 = 0;  // one past the last column
    [[nodiscard]] constexpr int width() const { return x1 - x0; }
    constexpr bool operator==(const StripSpan&) const = default;
};

namespace strip {

[[nodiscard]] constexpr int Truncate(double v) { return static_cast<int>(v); }
[[nodiscard]] constexpr int Round(double v) { return static_cast<int>(v + 0.5); }

// Two-state strips: left half normal, right half hot/active (integer half).
[[nodiscard]] constexpr StripSpan LeftHalf(int w) { return {0, w / 2}; }
[[nodiscard]] constexpr StripSpan RightHalf(int w) { return {w / 2, w}; }

// Toggle look of an image button: cut at truncate(w * 0.5).
[[nodiscard]] constexpr StripSpan ToggleOff(int w) { return {0, Truncate(w * 0.5)}; }
[[nodiscard]] constexpr StripSpan ToggleOn(int w) { return {Truncate(w * 0.5), w}; }

// Three-part look of an image button.
inline constexpr double kFirstThird = 0.333333;
inline constexpr double kSecondThird = 0.666666;
[[nodiscard]] constexpr StripSpan FirstThird(int w) { return {0, Round(w * kFirstThird)}; }
[[nodiscard]] constexpr StripSpan MiddleThird(int w)
{
    return {Round(w * kFirstThird), Round(w * kSecondThird)};
}
[[nodiscard]] constexpr StripSpan LastThird(int w) { return {Round(w * kSecondThird), w}; }

// Combo box strip: disabled, normal, hot; cut without rounding.
inline constexpr double kComboFirstCut = 0.333334;
inline constexpr double kComboSecondCut = 0.666667;
[[nodiscard]] constexpr StripSpan ComboDisabled(int w) { return {0, Truncate(w * kComboFirstCut)}; }
[[nodiscard]] constexpr StripSpan ComboNormal(int w)
{
    return {Truncate(w * kComboFirstCut), Truncate(w * kComboSecondCut)};
}
[[nodiscard]] constexpr StripSpan ComboHot(int w) { return {Truncate(w * kComboSecondCut), w}; }

// Two-state label picture: the hot part starts one column after the half.
[[nodiscard]] constexpr StripSpan StaticHot(int w) { return {w / 2 + 1, w}; }

// Five-level strength strip; levels outside 1..5 show nothing (empty span).
inline constexpr int kLevelCount = 5;
[[nodiscard]] constexpr StripSpan LevelPart(int w, int level)
{
    if (level < 1 || level > kLevelCount) {
        return {};
    }
    const auto cut = [w](int i) { return i == kLevelCount ? w : Round(w * (i * 0.2)); };
    return {level == 1 ? 0 : cut(level - 1), cut(level)};
}

}  // namespace strip
}  // namespace halvex
