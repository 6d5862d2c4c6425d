#pragma once
// Faults the simulated pad can be told to show, each exercising one failure path of the tool.
// Text form (HALVEX_SIM_FAULTS): a comma list of no-reply:XX (hex command code), read-sum-bad:B,
// reject-write:B (blocks 0..4), sens-nak:S (slots 1..4), unplug-after:N (reports), slow:MS, and for
// the boot loader bad-check:P (page 0..127 checks wrong), unplug-at-page:P (the pad vanishes when
// page P begins), boot-loader:absent (never appears after ENTER_UPDATE_MODE) or boot-loader:busy
// (appears, never ready).

#include <bitset>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "controller/boot_loader_reports.h"
#include "profile/controller_image.h"

namespace halvex {

struct SimFaultsParse;

struct SimFaults {
    std::bitset<256> no_reply;                  // command codes that get no reply
    std::bitset<kBlockCount> read_sum_bad;      // READ_SUM answers a wrong sum
    std::bitset<kBlockCount> reject_write;      // WRITE_SUM answers a wrong sum, every time
    std::bitset<kSlotCount + 1> sens_nak;       // SENSITIVITY_SET of slot 1..4 answers 0x00
    std::optional<uint64_t> unplug_after;       // the pad is gone after this many reports
    std::chrono::milliseconds slow{0};          // each reply takes this long
    std::bitset<kFlashPageCount> bad_check;     // BOOT_PAGE_CHECK of the page answers a wrong value
    std::optional<std::size_t> unplug_at_page;  // the pad is gone once BOOT_PAGE_BEGIN of this page came
    enum class BootLoader { kPresent, kAbsent, kBusy };
    BootLoader boot_loader = BootLoader::kPresent;

    // Empty text gives no faults.
    [[nodiscard]] static SimFaultsParse Parse(std::string_view text);
};

struct SimFaultsParse {
    std::optional<SimFaults> faults;
    std::string error;  // set when faults is empty
};

}  // namespace halvex
