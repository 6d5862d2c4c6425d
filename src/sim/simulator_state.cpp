/*
 * Converts the simulated pad's lasting state to and from its fixed-size file image, and loads or
 * saves that image. Serialize lays the blocks out back to back, then the low-sensitivity flags,
 * then the major and minor firmware bytes. Deserialize reads the same offsets back and accepts
 * only an image of exactly kSimStateSize bytes. Load falls back to the factory state when the file
 * is missing.
 */
#include "sim/simulator_state.h"

#include <algorithm>

#include "files/atomic_file.h"
#include "files/regular_file_reader.h"

namespace halvex {
namespace {
constexpr uint8_t kFactoryMajor = 0x01;
constexpr uint8_t kFactoryMinor = 0x52;
// The flags start right after the last block, and the two version bytes follow the kSlotCount
// flags, which together add up to kSimStateSize.
constexpr std::size_t kFlagsOffset = kBlockSize * kBlockCount;
constexpr std::size_t kMajorOffset = kFlagsOffset + kSlotCount;
constexpr std::size_t kMinorOffset = kMajorOffset + 1;
}  // namespace

SimulatorState SimulatorState::Factory() {
    SimulatorState state;
    const ProfileRecord record = DefaultProfileRecord();
    // Starting at 1 leaves block 0 all zero; in the other blocks only the first kProfileRecordSize
    // bytes are written.
    for (int block = 1; block < kBlockCount; ++block) {
        CopyToBytes(record, std::span<uint8_t, kProfileRecordSize>(state.blocks[block].data(), kProfileRecordSize));
    }
    state.firmware_major = kFactoryMajor;
    state.firmware_minor = kFactoryMinor;
    return state;
}

std::array<uint8_t, kSimStateSize> SimulatorState::Serialize() const {
    std::array<uint8_t, kSimStateSize> out{};
    for (std::size_t b = 0; b < blocks.size(); ++b) std::copy(blocks[b].begin(), blocks[b].end(), out.begin() + b * kBlockSize);
    std::copy(low_sensitivity.begin(), low_sensitivity.end(), out.begin() + kFlagsOffset);
    out[kMajorOffset] = firmware_major;
    out[kMinorOffset] = firmware_minor;
    return out;
}

std::optional<SimulatorState> SimulatorState::Deserialize(std::span<const uint8_t> bytes) {
    // The exact size check keeps every subspan taken below inside the input.
    if (bytes.size() != kSimStateSize) return std::nullopt;
    SimulatorState state;
    for (std::size_t b = 0; b < state.blocks.size(); ++b) {
        const auto src = bytes.subspan(b * kBlockSize, kBlockSize);
        std::copy(src.begin(), src.end(), state.blocks[b].begin());
    }
    const auto flags = bytes.subspan(kFlagsOffset, kSlotCount);
    std::copy(flags.begin(), flags.end(), state.low_sensitivity.begin());
    state.firmware_major = bytes[kMajorOffset];
    state.firmware_minor = bytes[kMinorOffset];
    return state;
}

SimulatorStateLoad SimulatorState::Load(const std::filesystem::path& path) {
    // One byte more than a state holds is enough to notice an oversized file.
    const files::FileRead read = files::ReadRegularFile(path, kSimStateSize);
    // The factory state comes back with empty error text.
    if (read.status == files::ReadStatus::kMissing) return {Factory(), {}};
    if (read.status == files::ReadStatus::kNotRegularFile || read.status == files::ReadStatus::kFailed) {
        return {std::nullopt, read.error};
    }
    // Any other read that is not ok, or bytes of the wrong length, ends with no state and a
    // message naming the expected size.
    const auto state = read.ok() ? Deserialize(std::span(reinterpret_cast<const uint8_t*>(read.bytes.constData()),
                                                         static_cast<std::size_t>(read.bytes.size())))
                                 : std::nullopt;
    if (!state) {
        return {std::nullopt, path.native() + " is not a simulator state (" + std::to_string(kSimStateSize) +
                                  " bytes expected)"};
    }
    return {state, {}};
}

SimulatorStateLoad SimulatorState::Load(const QString& path) { return Load(files::PathOf(path)); }

std::string SimulatorState::Save(const std::filesystem::path& path) const {
    const auto bytes = Serialize();
    return files::WriteFileAtomically(path, bytes);
}

std::string SimulatorState::Save(const QString& path) const { return Save(files::PathOf(path)); }

}  // namespace halvex
