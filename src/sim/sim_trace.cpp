/*
 * Formats each report as a direction tag plus lower-case hex, and sends the line to the append
 * file, the in-memory capture, or both. For example, an OUT report of bytes 0x05 0xA0 becomes "OUT
 * 05a0".
 */
#include "sim/sim_trace.h"

#include <utility>

namespace halvex {

std::string SimTrace::OpenFile(const std::filesystem::path& path) {
    // Any earlier file is closed first, so a failed open leaves file tracing off rather than still
    // writing to the old path.
    file_.reset();
    files::AppendFile file;
    if (!file.Open(path)) return file.error();
    file_.emplace(std::move(file));
    return {};
}

std::string SimTrace::Line(Direction direction, std::span<const uint8_t> report) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string line = direction == Direction::kOut ? "OUT " : "IN ";
    line.reserve(line.size() + report.size() * 2);
    for (uint8_t b : report) {
        line += kDigits[b >> 4];
        line += kDigits[b & 0x0F];
    }
    return line;
}

void SimTrace::Record(Direction direction, std::span<const uint8_t> report) {
    if (!active()) return;
    std::string line = Line(direction, report);
    // One write per line: readers see every report even if the process dies.
    if (file_) file_->Append(line + '\n');
    if (capture_) lines_.push_back(std::move(line));
}

// Hands over the captured lines and leaves the capture empty for the next call.
std::vector<std::string> SimTrace::TakeLines() { return std::exchange(lines_, {}); }

}  // namespace halvex
