/*
 * Converts between a profile file's plain bytes and ProfileFileContent: FromPlain splits them into
 * record, padding, an optional sensitivity byte and trailing bytes, and ToPlain joins them back in
 * that order, so reading and then writing gives back the same bytes.
 */
#include "profile/profile_file_content.h"

#include <algorithm>

namespace halvex {

std::optional<ProfileFileContent> ProfileFileContent::FromPlain(std::span<const uint8_t> plain) {
    if (plain.size() < kBlockSize) return std::nullopt;
    ProfileFileContent content;
    CopyFromBytes(content.record, plain.first<kProfileRecordSize>());
    const auto padding = plain.subspan(kProfileRecordSize, kFilePaddingSize);
    std::copy(padding.begin(), padding.end(), content.padding.begin());
    // The member defaults to kHighSensitivity, so it must be cleared here or a file of exactly one
    // block would come back with a sensitivity byte.
    content.stick_sensitivity.reset();
    if (plain.size() > kBlockSize) {
        content.stick_sensitivity = plain[kBlockSize];
        const auto rest = plain.subspan(kProfilePlainSize);
        content.trailing.assign(rest.begin(), rest.end());
    }
    return content;
}

std::vector<uint8_t> ProfileFileContent::ToPlain() const {
    std::vector<uint8_t> plain(kBlockSize);
    CopyToBytes(record, std::span<uint8_t, kProfileRecordSize>(plain.data(), kProfileRecordSize));
    std::copy(padding.begin(), padding.end(), plain.begin() + kProfileRecordSize);
    if (stick_sensitivity) {
        plain.push_back(*stick_sensitivity);
        plain.insert(plain.end(), trailing.begin(), trailing.end());
    }
    return plain;
}

}  // namespace halvex
