/*
 * Configures the shared ProfileLibraryScreen for the maker library, using only the maker table's
 * control ids.
 */
#include "profile/maker_profiles_screen.h"

#include "layout/library_layout.h"

namespace halvex {
namespace {

namespace table = layout::library::maker;

// Aggregate order follows the declaration order of LibraryScreenIds' fields.
constexpr LibraryScreenIds kIds{ProfileLibrary::kMakerProfiles, table::kControls, table::kOverlay, table::kClose,
                                table::kList, table::kConfirmText, table::kYes, table::kNo};

}  // namespace

CZelvoProfile::CZelvoProfile(ScreenHost& host) : ProfileLibraryScreen(host, kIds) {}

}  // namespace halvex
