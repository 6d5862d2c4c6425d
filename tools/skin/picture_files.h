// Where the written picture set keeps each picture. Pictures that carry no words are the same in
// every language and are written once, to res/Common/; the language folders hold the rest. The
// program loads from the language folder first and falls back to res/Common/, as these do.
#pragma once

#include <QString>

#include <string_view>

namespace skin {

inline constexpr std::string_view kSharedFolder = "Common";

// res_dir/<folder>/<name> when it exists, otherwise res_dir/Common/<name> when that exists,
// otherwise the language path.
[[nodiscard]] QString PictureFile(const QString& res_dir, const QString& folder, const QString& name);
[[nodiscard]] QString PictureFile(const QString& res_dir, int language, const QString& name);

// The folder a recipe's file is written to: Common for a picture without words.
[[nodiscard]] QString WrittenFolder(bool language_neutral, int language);

}  // namespace skin
