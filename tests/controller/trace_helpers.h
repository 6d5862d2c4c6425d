#pragma once
// Reading the simulated pad's trace back: each line as direction plus bytes.

#include <string>
#include <vector>

namespace halvex::testing {

struct TracedReport {
    bool out = false;
    std::vector<uint8_t> bytes;
};

inline std::vector<TracedReport> ParseTrace(const std::vector<std::string>& lines) {
    std::vector<TracedReport> reports;
    for (const auto& line : lines) {
        TracedReport r;
        r.out = line.rfind("OUT ", 0) == 0;
        const std::string hex = line.substr(r.out ? 4 : 3);
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
            r.bytes.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
        }
        reports.push_back(std::move(r));
    }
    return reports;
}

// Command code (byte 2) and argument (byte 5) of every host-to-pad report.
struct Sent {
    uint8_t code;
    uint8_t arg;
    bool operator==(const Sent&) const = default;
};
inline std::vector<Sent> SentCommands(const std::vector<TracedReport>& reports) {
    std::vector<Sent> sent;
    for (const auto& r : reports) {
        if (r.out && r.bytes.size() > 5) sent.push_back({r.bytes[2], r.bytes[5]});
    }
    return sent;
}

}  // namespace halvex::testing
