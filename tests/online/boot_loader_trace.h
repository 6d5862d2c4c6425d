#pragma once
// The boot loader's side of a traced flash: the reports a flash must write, in order, and the
// summary of a trace in the same form ("OUT e1", "IN e1", "OUT frame" ...).

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "controller/boot_loader_reports.h"
#include "controller/command_protocol.h"
#include "controller/trace_helpers.h"
#include "profile/little_endian.h"

namespace halvex::testing {

using Report = std::vector<uint8_t>;
using FirmwareImage = std::array<uint8_t, kFirmwareImageSize>;

inline Report Boot(uint8_t code, std::optional<std::size_t> page = {}, uint8_t byte9 = 0) {
    Report r(kRawReportSize, 0);
    WriteFrameHeader(r, 0x00, code);
    if (page) {
        WriteLe32(r, 5, static_cast<uint32_t>(*page * 512));
        r[9] = byte9;
    }
    return r;
}

inline std::string Code(uint8_t c) {
    char text[3];
    std::snprintf(text, sizeof text, "%02x", c);
    return text;
}

// What a flash must write once the boot loader is there, and the replies it reads, in order:
// "OUT" reports in full, "IN" as the code the reply answers.
struct Expected {
    std::vector<Report> out;
    std::vector<std::string> order;

    void Out(const Report& r, bool answered) {
        out.push_back(r);
        order.push_back("OUT " + Code(r[2]));
        if (answered) order.push_back("IN " + Code(r[2]));
    }
    void Frames(const FirmwareImage& image, std::size_t page) {
        for (std::size_t f = 0; f < 8; ++f) {
            Report r(kRawReportSize, 0);
            std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(page * 512 + f * 64), 64, r.begin() + 1);
            out.push_back(r);
            order.push_back("OUT frame");
        }
    }
    void Page(const FirmwareImage& image, std::size_t page, bool checked) {
        Out(Boot(BOOT_PAGE_BEGIN, page, static_cast<uint8_t>(page)), true);
        Frames(image, page);
        if (!checked) return;
        Out(Boot(BOOT_PAGE_END), true);
        Out(Boot(BOOT_PAGE_CHECK, page, 1), true);
    }
    // A whole flash once the boot loader answered: the flash's query, page 16 unchecked, the
    // 127 other pages, page 16 checked, the final query.
    void WholeFlash(const FirmwareImage& image) {
        Out(Boot(BOOT_QUERY), true);
        Page(image, 16, false);
        for (std::size_t page = 0; page < 128; ++page) {
            if (page != 16) Page(image, page, true);
        }
        Page(image, 16, true);
        Out(Boot(BOOT_QUERY), true);
    }
};

// A traced boot-loader exchange in the form of Expected::order; frames are the OUT reports that
// follow a begin.
inline std::vector<std::string> Order(const std::vector<TracedReport>& trace) {
    std::vector<std::string> order;
    int frames_left = 0;
    for (const auto& r : trace) {
        if (r.out && frames_left > 0) {
            --frames_left;
            order.push_back("OUT frame");
            continue;
        }
        order.push_back(std::string(r.out ? "OUT " : "IN ") + Code(r.bytes[2]));
        if (r.out && r.bytes[2] == BOOT_PAGE_BEGIN) frames_left = 8;
    }
    return order;
}

inline std::vector<Report> OutReports(const std::vector<TracedReport>& trace) {
    std::vector<Report> out;
    for (const auto& r : trace) {
        if (r.out) out.push_back(r.bytes);
    }
    return out;
}

inline bool BootExitSent(const std::vector<TracedReport>& trace) {
    for (const auto& r : trace) {
        if (r.out && r.bytes.size() == kRawReportSize && r.bytes[1] == 0xA5 && r.bytes[2] == BOOT_EXIT) return true;
    }
    return false;
}

}  // namespace halvex::testing
