#include "files/regular_file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "files/file_descriptor.h"

namespace halvex::files {
namespace {

FileRead Refused(ReadStatus status, std::string error) { return {status, {}, std::move(error)}; }

FileRead NotRegular(const std::filesystem::path& path) {
    return Refused(ReadStatus::kNotRegularFile, path.native() + " is not a regular file");
}

}  // namespace

FileRead ReadRegularFile(const std::filesystem::path& path, std::size_t max_size) {
    // The type is checked before the open: opening a FIFO waits for a writer, and opening some
    // devices has effects of its own.
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0) {
        const int error = errno;
        return Refused(error == ENOENT ? ReadStatus::kMissing : ReadStatus::kFailed,
                       ErrorText("cannot open", path, error));
    }
    if (!S_ISREG(before.st_mode)) return NotRegular(path);

    // Non-blocking in case the path was replaced by a FIFO meanwhile; checked again below.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd.valid()) return Refused(ReadStatus::kFailed, ErrorText("cannot open", path, errno));
    struct stat opened {};
    if (::fstat(fd.get(), &opened) != 0) return Refused(ReadStatus::kFailed, ErrorText("cannot read", path, errno));
    if (!S_ISREG(opened.st_mode)) return NotRegular(path);

    // One byte over the limit is enough to refuse; the size the file reports is not trusted.
    QByteArray bytes;
    const std::size_t capacity = max_size + 1;
    bytes.resize(static_cast<qsizetype>(std::min<std::size_t>(capacity, static_cast<std::size_t>(opened.st_size) + 1)));
    std::size_t filled = 0;
    for (;;) {
        if (filled == static_cast<std::size_t>(bytes.size())) {
            if (filled >= capacity) break;
            bytes.resize(static_cast<qsizetype>(std::min(capacity, filled * 2 + 4096)));
        }
        const ssize_t n = ::read(fd.get(), bytes.data() + filled, static_cast<std::size_t>(bytes.size()) - filled);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Refused(ReadStatus::kFailed, ErrorText("cannot read", path, errno));
        if (n == 0) break;
        filled += static_cast<std::size_t>(n);
    }
    if (filled > max_size) {
        return Refused(ReadStatus::kTooBig, path.native() + " is larger than " + std::to_string(max_size) + " bytes");
    }
    bytes.resize(static_cast<qsizetype>(filled));
    return {ReadStatus::kOk, std::move(bytes), {}};
}

}  // namespace halvex::files
