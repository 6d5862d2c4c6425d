// Review compositions: every screen assembled from a written picture set the way the program
// draws it (background, overlays, then each control's picture part at its rectangle), so the
// wording of a background can be checked against the controls that cover it.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

namespace skin {

// Names of the composed screen states, in the order they are written.
[[nodiscard]] QStringList ScreenLayoutNames();

// One composed screen state of one language (language index 0..10); a null image for an
// unknown state or an unreadable picture set.
[[nodiscard]] QImage ComposeScreen(const QString& res_dir, const QString& state, int language);

// Writes <out_dir>/<language>/<state>.png for every state and language.
[[nodiscard]] QStringList WriteScreenCompositions(const QString& res_dir, const QString& out_dir,
                                                  int threads);

}  // namespace skin
