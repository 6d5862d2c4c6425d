#pragma once
// The create-profile screen ("New", main button 1004): names a fresh default profile in the active
// slot and saves it as a new file in "MyProFile/". Until the save succeeds the slot keeps its
// record, name and path, so Back after a refused name leaves it exactly as it was.

#include "profile/profile_name_screen.h"

namespace halvex {

class CCreateNewProfile : public ProfileNameScreen {
    Q_OBJECT
public:
    explicit CCreateNewProfile(ScreenHost& host);

protected:
    void OnClose() override;
};

}  // namespace halvex
