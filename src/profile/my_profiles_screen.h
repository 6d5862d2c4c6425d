#pragma once
// "MY PROFILES" (main button 1001): the user's profile files in "MyProFile/".

#include "profile/profile_library_screen.h"

namespace halvex {

class CMyprofiles : public ProfileLibraryScreen {
    Q_OBJECT
public:
    explicit CMyprofiles(ScreenHost& host);
};

}  // namespace halvex
