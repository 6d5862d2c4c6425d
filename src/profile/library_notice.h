#pragma once
// What the library screens say in their question area when an action on a file did not happen.

#include <string_view>

namespace halvex {

enum class LibraryNotice {
    kLoadRefused,   // the file is not a profile the loader accepts
    kDeleteFailed,  // the file system kept the file
};

// A language outside 0..10 gets English.
[[nodiscard]] std::u16string_view LibraryNoticeText(LibraryNotice notice, int language);

}  // namespace halvex
