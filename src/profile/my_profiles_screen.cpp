/*
 * Configures the shared ProfileLibraryScreen for the user's library, using only the "my" table's
 * control ids.
 */
#include "profile/my_profiles_screen.h"

#include "layout/library_layout.h"

namespace halvex {
namespace {

namespace table = layout::library::my;

// Aggregate order follows the declaration order of LibraryScreenIds' fields.
constexpr LibraryScreenIds kIds{ProfileLibrary::kMyProfiles, table::kControls, table::kOverlay, table::kClose,
                                table::kList, table::kConfirmText, table::kYes, table::kNo};

}  // namespace

CMyprofiles::CMyprofiles(ScreenHost& host) : ProfileLibraryScreen(host, kIds) {}

}  // namespace halvex
