#pragma once
// "ZELVO PROFILES" (main button 1003): the maker's profiles downloaded into "Zelvoprofile/".

#include "profile/profile_library_screen.h"

namespace halvex {

class CZelvoProfile : public ProfileLibraryScreen {
    Q_OBJECT
public:
    explicit CZelvoProfile(ScreenHost& host);
};

}  // namespace halvex
