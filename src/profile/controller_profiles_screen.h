#pragma once
// "CONTROLLER PROFILES" (main button 1000): the four names the pad itself holds in its general
// block, read through the device link in one session. Without a pad, or when the read fails, the
// four default names. The in-memory image is never read or changed here.

#include <array>
#include <optional>

#include "profile/controller_image.h"
#include "profile/controller_profiles_model.h"
#include "ui/hosted_screen.h"

namespace halvex {

class FittedLabel;

class CControllerProfiles : public HostedScreen {
    Q_OBJECT
public:
    explicit CControllerProfiles(ScreenHost& host);

    [[nodiscard]] const ControllerProfilesModel& model() const { return model_; }
    [[nodiscard]] FittedLabel& name_label(int slot) const { return *names_.at(static_cast<std::size_t>(slot)); }
    // True while the pad's names are on their way.
    [[nodiscard]] bool reading() const { return reading_; }

protected:
    void OnCommand(int id) override;
    void OnClose() override;
    void OnDeviceChange(const DeviceChangeEvent& event) override;

private:
    void ReadNames();
    void OnNamesRead(const std::optional<Block>& block0);

    ControllerProfilesModel model_;
    std::array<FittedLabel*, kSlotCount> names_{};
    bool reading_ = false;
};

}  // namespace halvex
