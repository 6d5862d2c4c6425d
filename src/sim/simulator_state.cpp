#include "sim/simulator_state.h"

#include <algorithm>

#include <QFile>
#include <QSaveFile>

namespace halvex {
namespace {
constexpr uint8_t kFactoryMajor = 0x01;
constexpr uint8_t kFactoryMinor = 0x52;
constexpr std::size_t kFlagsOffset = kBlockSize * kBlockCount;
constexpr std::size_t kMajorOffset = kFlagsOffset + kSlotCount;
constexpr std::size_t kMinorOffset = kMajorOffset + 1;
}  // namespace

SimulatorState SimulatorState::Factory() {
    SimulatorState state;
    const ProfileRecord record = DefaultProfileRecord();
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

SimulatorStateLoad SimulatorState::Load(const QString& path) {
    QFile file(path);
    if (!file.exists()) return {Factory(), {}};
    if (!file.open(QIODevice::ReadOnly)) return {std::nullopt, "cannot open " + path.toStdString()};
    // Read one byte more than a state holds so an oversized file is noticed.
    const QByteArray data = file.read(static_cast<qint64>(kSimStateSize) + 1);
    auto state = Deserialize(std::span(reinterpret_cast<const uint8_t*>(data.constData()),
                                       static_cast<std::size_t>(data.size())));
    if (!state) {
        return {std::nullopt, path.toStdString() + " is not a simulator state (" +
                                  std::to_string(kSimStateSize) + " bytes expected)"};
    }
    return {state, {}};
}

std::string SimulatorState::Save(const QString& path) const {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return "cannot write " + path.toStdString();
    const auto bytes = Serialize();
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    if (!file.commit()) return "cannot write " + path.toStdString();
    return {};
}

}  // namespace halvex
