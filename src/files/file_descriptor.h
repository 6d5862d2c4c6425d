#pragma once
// An owned POSIX file descriptor, and the helpers every file class here shares: file names as the
// file system's bytes, and error texts that name the path.

#include <cerrno>
#include <filesystem>
#include <span>
#include <string>
#include <utility>

#include <QString>

namespace halvex::files {

class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { (void)Close(); }
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            (void)Close();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    [[nodiscard]] int get() const { return fd_; }
    [[nodiscard]] bool valid() const { return fd_ >= 0; }
    // 0, or the errno of a failed close (a delayed write error on some file systems).
    [[nodiscard]] int Close();

private:
    int fd_ = -1;
};

// Writes all of bytes, going on after partial writes and signals; 0 or the errno of the failure.
[[nodiscard]] int WriteAll(int fd, std::span<const char> bytes);

// A path given as text (QString) to the file system's bytes, and back for messages. Paths taken
// from argv stay std::filesystem::path all the way, so names that are not UTF-8 keep their bytes.
[[nodiscard]] std::filesystem::path PathOf(const QString& path);
[[nodiscard]] QString DisplayPath(const std::filesystem::path& path);

// "<what> <path>: <strerror(error)>".
[[nodiscard]] std::string ErrorText(std::string_view what, const std::filesystem::path& path, int error);

}  // namespace halvex::files
