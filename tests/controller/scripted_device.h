#pragma once
// A ReportDevice that answers from a script and records what it was sent: for reply bytes the
// simulated pad would never produce (broken framing, odd results, short reads).

#include <algorithm>
#include <deque>
#include <vector>

#include "controller/report_device.h"

namespace halvex::testing {

class ScriptedDevice : public ReportDevice {
public:
    struct Answer {
        std::vector<uint8_t> bytes;  // copied to the start of the caller's buffer
        bool ok = true;              // false: the call fails
    };

    std::deque<Answer> input_reports;  // for GetInputReport, in order
    std::deque<Answer> reads;          // for Read
    bool outputs_fail = false;
    std::vector<std::vector<uint8_t>> outputs;  // SetOutputReport and Write, in order
    std::vector<uint8_t> first_byte_on_get;      // report[0] as the caller preset it

    bool SetOutputReport(std::span<const uint8_t> report) override { return Record(report); }
    bool Write(std::span<const uint8_t> report) override { return Record(report); }

    bool GetInputReport(std::span<uint8_t> report, std::chrono::milliseconds) override {
        first_byte_on_get.push_back(report.empty() ? 0 : report[0]);
        return Take(input_reports, report) >= 0;
    }
    int Read(std::span<uint8_t> buffer, std::chrono::milliseconds) override { return Take(reads, buffer); }

private:
    bool Record(std::span<const uint8_t> report) {
        if (outputs_fail) return false;
        outputs.emplace_back(report.begin(), report.end());
        return true;
    }
    static int Take(std::deque<Answer>& queue, std::span<uint8_t> out) {
        if (queue.empty()) return -1;
        Answer a = std::move(queue.front());
        queue.pop_front();
        if (!a.ok) return -1;
        const std::size_t n = std::min(a.bytes.size(), out.size());
        std::copy_n(a.bytes.begin(), n, out.begin());
        return static_cast<int>(n);
    }
};

}  // namespace halvex::testing
