#pragma once
// The simulated pad's record of every report: lines "OUT <hex>" (host to pad) and "IN <hex>" (pad
// to host), whole report including the report id, lower-case hex without spaces. Appended to a file
// (HALVEX_SIM_TRACE) and/or kept in memory for tests.

#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace halvex {

class SimTrace {
public:
    enum class Direction { kOut, kIn };

    // Appends to path from now on; false when it cannot be opened.
    [[nodiscard]] bool OpenFile(const std::string& path);
    void set_capture(bool on) { capture_ = on; }
    [[nodiscard]] bool active() const { return file_ || capture_; }

    void Record(Direction direction, std::span<const uint8_t> report);
    // The captured lines since the last call.
    [[nodiscard]] std::vector<std::string> TakeLines();

    [[nodiscard]] static std::string Line(Direction direction, std::span<const uint8_t> report);

private:
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, FileCloser> file_;
    bool capture_ = false;
    std::vector<std::string> lines_;
};

}  // namespace halvex
