#pragma once
// What the simulated pad keeps between runs: its five memory blocks, the four low-sensitivity flags
// as the pad holds them (1 = low) and its firmware version. The state file is exactly these 7686
// bytes in that order.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include <QString>

#include "profile/controller_image.h"

namespace halvex {

inline constexpr std::size_t kSimStateSize = kBlockSize * kBlockCount + kSlotCount + 2;
static_assert(kSimStateSize == 7686);

struct SimulatorStateLoad;

struct SimulatorState {
    std::array<Block, kBlockCount> blocks{};
    std::array<uint8_t, kSlotCount> low_sensitivity{};
    uint8_t firmware_major = 0;
    uint8_t firmware_minor = 0;

    // Four default profiles with empty names, a zero general block, high sensitivity, firmware 1.52.
    [[nodiscard]] static SimulatorState Factory();

    [[nodiscard]] std::array<uint8_t, kSimStateSize> Serialize() const;
    [[nodiscard]] static std::optional<SimulatorState> Deserialize(std::span<const uint8_t> bytes);

    // A missing file gives the factory state; a file of another size, or anything but a regular
    // file, is refused.
    [[nodiscard]] static SimulatorStateLoad Load(const std::filesystem::path& path);
    [[nodiscard]] static SimulatorStateLoad Load(const QString& path);
    // Written whole through a temporary file and a rename, or not at all. Empty text on success.
    [[nodiscard]] std::string Save(const std::filesystem::path& path) const;
    [[nodiscard]] std::string Save(const QString& path) const;
};

struct SimulatorStateLoad {
    std::optional<SimulatorState> state;
    std::string error;  // set when state is empty
};

}  // namespace halvex
