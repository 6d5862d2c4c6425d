/*
 * Owns a descriptor that is closed at most once, and writes a buffer in full through repeated
 * write calls.
 */
#include "files/file_descriptor.h"

#include <unistd.h>

#include <cstring>

#include <QFile>

namespace halvex::files {

int FileDescriptor::Close() {
    // A descriptor that is closed or was never set reports success. std::exchange below marks it
    // closed before close runs, so a repeated call lands here.
    if (fd_ < 0) return 0;
    // Linux releases the descriptor even when close reports an error, so it is never retried.
    const int rc = ::close(std::exchange(fd_, -1));
    return rc == 0 ? 0 : errno;
}

int WriteAll(int fd, std::span<const char> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // A zero-byte write would otherwise loop for ever, so it counts as EIO.
        if (n == 0) return EIO;
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return 0;
}

std::filesystem::path PathOf(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString DisplayPath(const std::filesystem::path& path) { return QFile::decodeName(path.native().c_str()); }

std::string ErrorText(std::string_view what, const std::filesystem::path& path, int error) {
    return std::string(what) + " " + path.native() + ": " + std::strerror(error);
}

}  // namespace halvex::files
