#pragma once
// What the start-up screen shows on each tick of its 100 ms timer: Enter, Quit and the
// firmware notice, decided from the pad's presence and the two version texts.

#include <optional>

#include <QString>

namespace halvex {

struct StartupVisibility {
    bool enter = false;
    bool quit = false;
    std::optional<bool> notice;  // empty: leave the notice as it is
};

struct StartupInputs {
    bool device_present = false;
    bool startup_done = false;
    bool controller_version_known = false;
    bool server_version_known = false;
    QString controller_version;
    QString server_version;
};

// Version texts compare as plain strings of code units ("1.6" > "1.52", "1.100" < "1.52").
[[nodiscard]] inline bool IsNewerVersion(const QString& candidate, const QString& current) {
    return QString::compare(candidate, current, Qt::CaseSensitive) > 0;
}

[[nodiscard]] inline StartupVisibility DecideStartupVisibility(const StartupInputs& in) {
    if (!in.device_present) return {false, true, false};
    if (in.startup_done) return {false, false, std::nullopt};
    const bool newer = in.controller_version_known && in.server_version_known &&
                       IsNewerVersion(in.server_version, in.controller_version);
    return {true, false, newer};
}

}  // namespace halvex
