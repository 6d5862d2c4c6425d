#pragma once
// Writes a file whole or not at all: the bytes go to a temporary file beside the target, are
// flushed to disk and renamed over it only when every write succeeded. Any failure (a full disk, a
// read-only folder) leaves an old file byte for byte as it was and no temporary behind.
//
// Only a regular file is replaced, or a new name made in an existing folder: a device node, a
// FIFO, a folder or a link to one of them is refused (as root, replacing /dev/full with a profile
// is one typing error away). A link to a regular file is followed; the link stays.

#include <filesystem>
#include <span>
#include <string>

#include "files/file_descriptor.h"

namespace halvex::files {

class AtomicFile {
public:
    explicit AtomicFile(std::filesystem::path target);
    ~AtomicFile();  // a file that was not committed is discarded
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Checks the target and creates the temporary file.
    [[nodiscard]] bool Open();
    [[nodiscard]] bool Write(std::span<const char> bytes);
    [[nodiscard]] bool Write(std::span<const uint8_t> bytes) {
        return Write(std::span(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    // Flushes, closes and renames over the target. False (and the target untouched) when any
    // step, or any earlier write, failed.
    [[nodiscard]] bool Commit();

    // The first failure, naming the path; empty while there is none.
    [[nodiscard]] const std::string& error() const { return error_; }

private:
    bool Fail(std::string text);
    void Discard();

    std::filesystem::path target_;
    std::filesystem::path final_;      // target_ with links resolved
    std::filesystem::path temporary_;  // empty until created
    FileDescriptor fd_;
    std::string error_;
    bool committed_ = false;
};

// The whole file in one go; empty text on success, else the reason.
[[nodiscard]] std::string WriteFileAtomically(const std::filesystem::path& target, std::span<const char> bytes);
[[nodiscard]] inline std::string WriteFileAtomically(const std::filesystem::path& target,
                                                     std::span<const uint8_t> bytes) {
    return WriteFileAtomically(target, std::span(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Empty when target may be written by AtomicFile (a regular file, a link to one, or a new name in
// an existing folder); otherwise why not. Commands check before they do the work the file is for.
[[nodiscard]] std::string CheckWritableTarget(const std::filesystem::path& target);

}  // namespace halvex::files
