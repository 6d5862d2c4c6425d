#pragma once
// The simulated pad's record of every report: lines "OUT <hex>" (host to pad) and "IN <hex>" (pad
// to host), whole report including the report id, lower-case hex without spaces. Appended to a file
// (HALVEX_SIM_TRACE) and/or kept in memory for tests.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "files/append_file.h"

namespace halvex {

class SimTrace {
public:
    enum class Direction { kOut, kIn };

    // Appends to path from now on; empty text when it was opened, else why not.
    [[nodiscard]] std::string OpenFile(const std::filesystem::path& path);
    void set_capture(bool on) { capture_ = on; }
    [[nodiscard]] bool active() const { return file_ || capture_; }
    // The first failed write to the file; empty while every line reached it.
    [[nodiscard]] std::string error() const { return file_ ? file_->error() : std::string(); }

    void Record(Direction direction, std::span<const uint8_t> report);
    // The captured lines since the last call.
    [[nodiscard]] std::vector<std::string> TakeLines();

    [[nodiscard]] static std::string Line(Direction direction, std::span<const uint8_t> report);

private:
    std::optional<files::AppendFile> file_;
    bool capture_ = false;
    std::vector<std::string> lines_;
};

}  // namespace halvex
