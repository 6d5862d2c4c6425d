#pragma once
// A file that lines are appended to as they happen (report traces), so that what was written
// survives a crash or a pulled cable. Only a regular file or a new name in an existing folder is
// opened, never a FIFO or a device (opening a FIFO without a reader would wait for ever). The first
// failed write is kept and nothing is written after it, so a cut-short trace is always reported
// and never has gaps.

#include <filesystem>
#include <string>
#include <string_view>

#include "files/file_descriptor.h"

namespace halvex::files {

class AppendFile {
public:
    // False with error() set when path cannot be appended to.
    [[nodiscard]] bool Open(const std::filesystem::path& path);
    [[nodiscard]] bool is_open() const { return fd_.valid(); }

    // Appends text whole; false once any write has failed.
    bool Append(std::string_view text);

    // The first failure, naming the path; empty while there is none.
    [[nodiscard]] const std::string& error() const { return error_; }

private:
    std::filesystem::path path_;
    FileDescriptor fd_;
    std::string error_;
};

}  // namespace halvex::files
