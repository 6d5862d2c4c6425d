#pragma once
// The three faces the screens ask for by name. The two private faces of the picture set are stood
// in for by DejaVu Sans, and "Arial" by its metric twin Liberation Sans; all registered for this
// process only.

#include <QString>

namespace halvex {

inline constexpr char kLabelFace[] = "Frutiger CE 45 Light";
inline constexpr char kLabelFaceAlt[] = "Myriad Pro";
inline constexpr char kTextFace[] = "Arial";
inline constexpr char kLabelStandIn[] = "DejaVu Sans";
inline constexpr char kTextStandIn[] = "Liberation Sans";

// Registers the stand-in files found on this machine and the substitutions. Returns how many font
// files were added; a missing file is skipped (the platform's own substitution then applies).
int RegisterFonts();

}  // namespace halvex
