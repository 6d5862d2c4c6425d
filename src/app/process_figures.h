#pragma once
// Figures of the running process for the start-up measurement: time since the process started
// (from /proc, clock-tick resolution) and resident memory.

#include <optional>

namespace halvex {

[[nodiscard]] std::optional<double> MillisecondsSinceProcessStart();
[[nodiscard]] std::optional<long> ResidentKilobytes();

}  // namespace halvex
