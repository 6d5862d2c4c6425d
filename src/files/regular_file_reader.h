#pragma once
// Reads files the tool is pointed at (profile files, JSON documents, the simulator's state, the
// password file). Only a regular file is read, and never more than the caller's limit: a FIFO
// without a writer, a device or a folder is refused before anything could block or run on.

#include <cstddef>
#include <filesystem>
#include <string>

#include <QByteArray>

namespace halvex::files {

enum class ReadStatus {
    kOk,
    kMissing,         // nothing at that path
    kNotRegularFile,  // a folder, FIFO, device or socket
    kTooBig,          // more than the limit
    kFailed,          // cannot open or read
};

struct FileRead {
    ReadStatus status = ReadStatus::kOk;
    QByteArray bytes;   // the whole file when ok
    std::string error;  // one line naming the path, set unless ok

    [[nodiscard]] bool ok() const { return status == ReadStatus::kOk; }
};

[[nodiscard]] FileRead ReadRegularFile(const std::filesystem::path& path, std::size_t max_size);

}  // namespace halvex::files
