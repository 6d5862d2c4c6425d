#include "sim/sim_trace.h"

#include <utility>

namespace halvex {

bool SimTrace::OpenFile(const std::string& path) {
    file_.reset(std::fopen(path.c_str(), "a"));
    return file_ != nullptr;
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
    if (file_) {
        std::fprintf(file_.get(), "%s\n", line.c_str());
        std::fflush(file_.get());  // readers see every report even if the process dies
    }
    if (capture_) lines_.push_back(std::move(line));
}

std::vector<std::string> SimTrace::TakeLines() { return std::exchange(lines_, {}); }

}  // namespace halvex
