/*
 * Turns the raw bytes of block 0, or the lack of them, into the four profile names that are shown.
 * ShowBlock decodes each 32-byte name field in the language's code page and replaces an empty name
 * with its default, while ShowNoController puts all four default names in place.
 */
#include "profile/controller_profiles_model.h"

#include <algorithm>
#include <cstddef>

#include "profile/ansi_code_page.h"

namespace halvex {

// Starts with the default names, so names() is filled before any read has arrived.
ControllerProfilesModel::ControllerProfilesModel(int language) : language_(language) { ShowNoController(); }

void ControllerProfilesModel::ShowBlock(std::span<const uint8_t> block0) {
    Block block{};
    // A shorter input is zero-padded and a longer one is cut off at 1536 bytes, so the name
    // offsets below always stay inside block.
    std::copy_n(block0.begin(), std::min(block0.size(), block.size()), block.begin());
    const auto& code_page = AnsiCodePage::ForLanguage(language_);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        // Slot s starts at byte 10 + 32·s. For example, slot 2 starts at byte 74.
        const std::size_t offset = offsetof(GeneralBlock, profile_names) + static_cast<std::size_t>(slot) * kProfileNameSize;
        const QString name = code_page.Decode(std::span<const uint8_t>(block).subspan(offset, kProfileNameSize));
        // A name whose first byte is zero shows as "DefaultN".
        names_[static_cast<std::size_t>(slot)] = name.isEmpty() ? DefaultProfileName(slot) : name;
    }
}

void ControllerProfilesModel::ShowNoController() {
    for (int slot = 0; slot < kSlotCount; ++slot) names_[static_cast<std::size_t>(slot)] = DefaultProfileName(slot);
}

}  // namespace halvex
