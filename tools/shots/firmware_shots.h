#pragma once
// The firmware update screen's pictures, one file per picture state, in one language.

#include <QString>

// PNG files named firmware-<state>-<language>.png in out; false when one could not be made.
[[nodiscard]] bool FirmwareShots(const QString& out, const QString& resources, int language);
