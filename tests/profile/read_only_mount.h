#pragma once
// A small tmpfs of our own, filled while writable and then made read-only, so that a write or a
// delete really fails (root ignores permission bits, not a read-only mount). Needs root: a test
// that cannot set it up fails and says why.

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <string>

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace halvex::testing {

class ReadOnlyMount {
public:
    ReadOnlyMount() {
        if (!dir_.isValid()) {
            error_ = "no temporary folder";
            return;
        }
        if (::mount("tmpfs", Path().c_str(), "tmpfs", 0, "size=1m") != 0) {
            error_ = std::string("cannot mount a tmpfs (the test must run as root): ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~ReadOnlyMount() {
        if (mounted_) ::umount2(Path().c_str(), MNT_DETACH);
    }
    ReadOnlyMount(const ReadOnlyMount&) = delete;
    ReadOnlyMount& operator=(const ReadOnlyMount&) = delete;

    [[nodiscard]] bool mounted() const { return mounted_; }
    [[nodiscard]] const std::string& error() const { return error_; }
    [[nodiscard]] QString path() const { return dir_.path(); }

    // Remounts read-only and proves that nothing can be created there any more.
    [[nodiscard]] ::testing::AssertionResult MakeReadOnly() {
        if (::mount(nullptr, Path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
            return ::testing::AssertionFailure() << "cannot remount read-only: " << std::strerror(errno);
        }
        QFile probe(dir_.filePath(QStringLiteral("write-probe")));
        if (probe.open(QIODevice::WriteOnly)) {
            return ::testing::AssertionFailure() << "the read-only mount still accepts a new file";
        }
        return ::testing::AssertionSuccess();
    }

private:
    [[nodiscard]] std::string Path() const { return QFile::encodeName(dir_.path()).toStdString(); }

    QTemporaryDir dir_;
    bool mounted_ = false;
    std::string error_;
};

}  // namespace halvex::testing
