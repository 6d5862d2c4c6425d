#pragma once
// The general settings screen in the pictures: as entered, with the new-firmware notice, and with
// its save question.

#include <functional>
#include <memory>

namespace halvex {

class CqorinDlg;
class SimulatedController;

// steps act on the main window and call shot(name) for each picture.
using GeneralShotSteps = std::function<void(CqorinDlg&, const std::function<void(const char*)>&)>;
// One run of the main window on the pad (see Shooter::Run); false when a picture was not written.
using GeneralShotRun = std::function<bool(int language, std::shared_ptr<SimulatedController> pad, const GeneralShotSteps& steps)>;

bool GeneralSettingsShots(int language, const GeneralShotRun& run);

}  // namespace halvex
