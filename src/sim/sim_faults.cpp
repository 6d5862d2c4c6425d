/*
 * Turns the comma-separated fault text into a SimFaults value, stopping at the first item it
 * cannot use. Parse splits the text into items and hands each "kind:value" pair to Apply. Apply
 * either sets a bit, number or mode on the faults being built, or returns an error text. An empty
 * return means the item was taken. Values are read whole by Number, in hex only for no-reply.
 */
#include "sim/sim_faults.h"

#include <charconv>
#include <limits>

namespace halvex {
namespace {

constexpr int kHexBase = 16;
constexpr int kDecimalBase = 10;

// Reads all of text in the given base. The 0x or 0X prefix is dropped only for base 16, so "0x1f"
// and "1f" both give 31, while "0x1f" in base 10 fails.
std::optional<uint64_t> Number(std::string_view text, int base) {
    if (base == kHexBase && (text.starts_with("0x") || text.starts_with("0X"))) text.remove_prefix(2);
    uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // Empty text fails here, including a bare "0x". So do a sign, an overflow and a partial parse
    // such as "12ms".
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Applies one "kind:value" item; an error text when it is not understood.
std::string Apply(SimFaults& faults, std::string_view kind, std::string_view value) {
    if (kind == "boot-loader") {
        if (value == "absent") {
            faults.boot_loader = SimFaults::BootLoader::kAbsent;
        } else if (value == "busy") {
            faults.boot_loader = SimFaults::BootLoader::kBusy;
        } else {
            return "boot-loader takes absent or busy, not '" + std::string(value) + "'";
        }
        return {};
    }
    // boot-loader is handled above because its value is a word. Every other kind takes a number.
    const int base = kind == "no-reply" ? kHexBase : kDecimalBase;
    const auto n = Number(value, base);
    if (!n) return "bad value '" + std::string(value) + "' for " + std::string(kind);
    // Each range check sits with its kind. A known kind with an out-of-range value, such as
    // sens-nak:0 or read-sum-bad past kBlockCount, falls to the last branch and is reported as an
    // unknown fault.
    if (kind == "no-reply" && *n < faults.no_reply.size()) {
        faults.no_reply.set(*n);
    } else if (kind == "read-sum-bad" && *n < kBlockCount) {
        faults.read_sum_bad.set(*n);
    } else if (kind == "reject-write" && *n < kBlockCount) {
        faults.reject_write.set(*n);
    } else if (kind == "sens-nak" && *n >= 1 && *n <= kSlotCount) {
        faults.sens_nak.set(*n);
    } else if (kind == "unplug-after") {
        faults.unplug_after = *n;
    } else if (kind == "bad-check" && *n < kFlashPageCount) {
        faults.bad_check.set(*n);
    } else if (kind == "unplug-at-page" && *n < kFlashPageCount) {
        faults.unplug_at_page = static_cast<std::size_t>(*n);
    } else if (kind == "slow" && *n <= static_cast<uint64_t>(std::numeric_limits<std::chrono::milliseconds::rep>::max())) {
        faults.slow = std::chrono::milliseconds(static_cast<std::chrono::milliseconds::rep>(*n));
    } else {
        return "unknown fault '" + std::string(kind) + ":" + std::string(value) + "'";
    }
    return {};
}

}  // namespace

SimFaultsParse SimFaults::Parse(std::string_view text) {
    SimFaults faults;
    while (!text.empty()) {
        const auto comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        // Bitset kinds gather over repeated items. unplug-after, slow, unplug-at-page and
        // boot-loader keep the last one given.
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        // Empty items, from ",," or a trailing comma, are skipped.
        if (item.empty()) continue;
        // Only the first colon splits, so "slow:1:2" has the value "1:2" and fails as a bad value.
        const auto colon = item.find(':');
        if (colon == std::string_view::npos) return {std::nullopt, "fault '" + std::string(item) + "' has no value"};
        if (auto error = Apply(faults, item.substr(0, colon), item.substr(colon + 1)); !error.empty()) {
            return {std::nullopt, error};
        }
    }
    return {faults, {}};
}

}  // namespace halvex
