#pragma once
// What the create ("New") and rename (a click on the caption) screens share: the name edit, Save
// and Back, and the warning area with the picture the name model chooses. Enter and Escape never
// act as Save or Back; Space reaches the name edit (it becomes an underscore in the saved name).

#include <span>
#include <string_view>

#include "layout/layout_row.h"
#include "profile/profile_name_model.h"
#include "ui/hosted_screen.h"

namespace halvex {

class CLimitEdit;
class CMaskStatic;

struct NameScreenIds {
    NamingMode mode;
    std::span<const layout::Row> rows;
    std::string_view overlay;
    int name;
    int save;
    int back;
    int warning;
};

// The warning strip lines up with the name edit it is about: the edit's left edge and width, at
// the warning area's height.
[[nodiscard]] QRect WarningStripRect(const QRect& edit, const QRect& warning_area);

class ProfileNameScreen : public HostedScreen {
    Q_OBJECT
public:
    ProfileNameScreen(ScreenHost& host, const NameScreenIds& ids);

    [[nodiscard]] const ProfileNameModel& model() const { return model_; }
    [[nodiscard]] CLimitEdit& edit() const { return *edit_; }
    [[nodiscard]] CMaskStatic& warning_area() const { return *warning_; }

    void Save();
    void Back();

protected:
    void OnCommand(int id) override;
    bool OnControlMessage(const ControlMessageEvent& message) override;
    void OnDeviceChange(const DeviceChangeEvent& event) override;
    void ShowWarning();

    NameScreenIds ids_;
    ProfileNameModel model_;
    CLimitEdit* edit_ = nullptr;
    CMaskStatic* warning_ = nullptr;
};

}  // namespace halvex
