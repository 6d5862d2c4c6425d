#pragma once
// The remapping screen's pictures for halvex-shots.

#include <functional>

namespace halvex {

class CqorinDlg;

namespace shots {

// run(steps) starts the main window on a simulated pad, calls steps with it and a shot(name)
// function, and tells whether every picture was written.
bool MappingShots(
    const std::function<bool(const std::function<void(CqorinDlg&, const std::function<void(const char*)>&)>&)>& run);

}  // namespace shots
}  // namespace halvex
