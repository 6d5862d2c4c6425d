#pragma once
// The macro editor's pictures for halvex-shots: idle, a macro being edited, and the save question.

#include <functional>

namespace halvex {

class CqorinDlg;
class SimulatedController;

// Steps of one run of the main window on the simulated pad: act on both, and call shot(name) for
// each picture.
using ShotSteps =
    std::function<void(CqorinDlg& dialog, SimulatedController& pad, const std::function<void(const char*)>& shot)>;
// Runs the main window on the simulated pad once with the given steps; false when a picture failed.
using ShotRun = std::function<bool(const ShotSteps& steps)>;

[[nodiscard]] bool MacroShots(const ShotRun& run);

}  // namespace halvex
