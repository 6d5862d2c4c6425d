#pragma once
// The check for newer firmware on the maker's server, as the start-up and general settings
// screens use it: a function run as a job on the JobRunner that returns the server's version text,
// or nothing when the server could not be asked. It watches its stop token (a screen that closes
// stops it) and touches nothing but its own values; the screen gets the outcome as a posted result.

#include <functional>
#include <optional>
#include <stop_token>

#include <QString>

namespace halvex {

// Empty when no server is configured: the check then counts as finished without a version.
using FirmwareCheck = std::function<std::optional<QString>(std::stop_token)>;

// What the screen keeps of a check.
struct FirmwareCheckState {
    QString server_version;
    bool server_version_known = false;
    bool check_finished = false;

    void Finish(const std::optional<QString>& version)
    {
        if (version) {
            server_version = *version;
            server_version_known = true;
        }
        check_finished = true;
    }
};

}  // namespace halvex
