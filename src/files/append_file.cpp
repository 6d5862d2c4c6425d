/*
 * Opens a trace file for appending after the same target check AtomicFile uses, then writes each
 * text whole. After the first failed write the descriptor is closed, and every later Append
 * returns false without writing, so error() keeps that first failure.
 */
#include "files/append_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "files/atomic_file.h"

namespace halvex::files {
namespace {
constexpr mode_t kNewFileMode = 0666;  // narrowed by the umask
}  // namespace

bool AppendFile::Open(const std::filesystem::path& path) {
    path_ = path;
    error_ = CheckWritableTarget(path);
    if (!error_.empty()) return false;
    // Non-blocking so a FIFO slipped in after the check cannot hold the open; checked again below.
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, kNewFileMode));
    if (!fd.valid()) {
        error_ = ErrorText("cannot open", path, errno);
        return false;
    }
    // The type is checked again on the opened descriptor, so a path swapped between the name check
    // and the open is still refused.
    struct stat opened {};
    if (::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode)) {
        error_ = path.native() + " is not a regular file";
        return false;
    }
    // Blocking mode is restored only once the file is known to be regular; if F_GETFL fails, the
    // descriptor is kept as it is.
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags >= 0) (void)::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
    fd_ = std::move(fd);
    return true;
}

bool AppendFile::Append(std::string_view text) {
    if (!error_.empty()) return false;
    if (!fd_.valid()) {
        error_ = "cannot write " + path_.native() + ": not open";
        return false;
    }
    if (const int error = WriteAll(fd_.get(), text); error != 0) {
        error_ = ErrorText("cannot write", path_, error);
        (void)fd_.Close();
        return false;
    }
    return true;
}

}  // namespace halvex::files
