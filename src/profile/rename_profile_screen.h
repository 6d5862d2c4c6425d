#pragma once
// The rename screen (a click on the profile-name caption, 1142): gives the active slot a new name
// and saves its record under it in "MyProFile/"; the file under the old name stays.

#include "profile/profile_name_screen.h"

namespace halvex {

class CModifyProfileName : public ProfileNameScreen {
    Q_OBJECT
public:
    explicit CModifyProfileName(ScreenHost& host);

protected:
    void OnClose() override;
};

}  // namespace halvex
