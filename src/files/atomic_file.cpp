/*
 * Implements whole-or-nothing writes. Open checks the target and creates a uniquely named
 * temporary beside it, Write adds to that temporary, and Commit flushes, closes and renames it
 * over the resolved target. Fail records only the first error and calls Discard, which closes the
 * descriptor and removes an uncommitted temporary. The destructor calls Discard too, so an object
 * dropped before Commit leaves no temporary. Calls go Open, any number of Writes, then Commit; a
 * Write or Commit without an Open fails with "not open".
 */
#include "files/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>

namespace halvex::files {
namespace {

constexpr int kTemporaryNameTries = 100;
constexpr mode_t kNewFileMode = 0666;  // narrowed by the umask, as any new file
constexpr mode_t kPermissionBits = 07777;

// A bare name such as "profile.bin" has no parent, so its folder is the current one, ".".
std::filesystem::path FolderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

struct TargetCheck {
    std::string error;
    std::filesystem::path final_path;
    bool exists = false;
    struct stat existing {};
};

// stat follows links, so a link to a regular file passes and is resolved to its real path. When
// stat fails with ENOENT, lstat tells a dangling link, which is refused, from a truly new name,
// which also needs an existing folder.
TargetCheck CheckTarget(const std::filesystem::path& target) {
    TargetCheck check;
    if (target.empty()) return {"no file name given", {}, false, {}};
    if (::stat(target.c_str(), &check.existing) == 0) {
        if (!S_ISREG(check.existing.st_mode)) {
            check.error = target.native() + " is not a regular file (a folder, device, FIFO or socket); it is not replaced";
            return check;
        }
        std::error_code ec;
        check.final_path = std::filesystem::canonical(target, ec);
        // exists stays true even if canonical fails; the error alone makes Open stop.
        if (ec) check.error = ErrorText("cannot resolve", target, ec.value());
        check.exists = true;
        return check;
    }
    const int error = errno;
    if (error != ENOENT) {
        check.error = ErrorText("cannot write", target, error);
        return check;
    }
    struct stat link {};
    if (::lstat(target.c_str(), &link) == 0) {
        check.error = target.native() + " is a link to nothing; it is not followed";
        return check;
    }
    struct stat folder {};
    const std::filesystem::path parent = FolderOf(target);
    if (::stat(parent.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) {
        check.error = "cannot write " + target.native() + ": the folder " + parent.native() + " does not exist";
        return check;
    }
    check.final_path = target;
    return check;
}

std::string RandomSuffix() {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string suffix;
    // sizeof kDigits counts the terminating null, so subtracting one draws from the 36 digits and
    // letters.
    for (int i = 0; i < 8; ++i) suffix += kDigits[random() % (sizeof kDigits - 1)];
    return suffix;
}

}  // namespace

AtomicFile::AtomicFile(std::filesystem::path target) : target_(std::move(target)) {}

AtomicFile::~AtomicFile() { Discard(); }

bool AtomicFile::Fail(std::string text) {
    if (error_.empty()) error_ = std::move(text);
    Discard();
    return false;
}

void AtomicFile::Discard() {
    (void)fd_.Close();
    if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

bool AtomicFile::Open() {
    TargetCheck check = CheckTarget(target_);
    if (!check.error.empty()) return Fail(std::move(check.error));
    final_ = std::move(check.final_path);

    // O_EXCL makes creation fail with EEXIST when the name is taken, and that is the only error
    // retried. O_NOFOLLOW keeps a link placed at that name from being followed. The temporary sits
    // in final_'s folder, so the later rename stays within one file system.
    for (int attempt = 0; attempt < kTemporaryNameTries && !fd_.valid(); ++attempt) {
        std::filesystem::path candidate = final_;
        candidate += ".tmp-" + RandomSuffix();
        fd_ = FileDescriptor(::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, kNewFileMode));
        if (fd_.valid()) {
            temporary_ = std::move(candidate);
        } else if (errno != EEXIST) {
            return Fail(ErrorText("cannot create a file beside", final_, errno));
        }
    }
    if (!fd_.valid()) return Fail("cannot find a free temporary name beside " + final_.native());
    if (check.exists) {
        // The replacement keeps the old file's permissions and, where allowed, its owner.
        (void)::fchmod(fd_.get(), check.existing.st_mode & kPermissionBits);
        (void)::fchown(fd_.get(), check.existing.st_uid, check.existing.st_gid);
    }
    return true;
}

bool AtomicFile::Write(std::span<const char> bytes) {
    if (!error_.empty()) return false;
    if (!fd_.valid()) return Fail("cannot write " + target_.native() + ": not open");
    if (const int error = WriteAll(fd_.get(), bytes); error != 0) return Fail(ErrorText("cannot write", target_, error));
    return true;
}

bool AtomicFile::Commit() {
    if (!error_.empty()) return false;
    if (!fd_.valid()) return Fail("cannot write " + target_.native() + ": not open");
    // Some file systems report a full disk only here.
    if (::fsync(fd_.get()) != 0) return Fail(ErrorText("cannot write", target_, errno));
    if (const int error = fd_.Close(); error != 0) return Fail(ErrorText("cannot write", target_, error));
    // final_ is the resolved path, so for a link the file it points to is replaced and the link
    // stays. On failure, Fail removes the temporary and the old file is left as it was.
    if (::rename(temporary_.c_str(), final_.c_str()) != 0) return Fail(ErrorText("cannot replace", target_, errno));
    // This is set before the destructor's Discard runs, so the renamed file is not unlinked.
    committed_ = true;
    temporary_.clear();
    return true;
}

std::string WriteFileAtomically(const std::filesystem::path& target, std::span<const char> bytes) {
    AtomicFile file(target);
    if (file.Open() && file.Write(bytes) && file.Commit()) return {};
    return file.error();
}

std::string CheckWritableTarget(const std::filesystem::path& target) { return CheckTarget(target).error; }

}  // namespace halvex::files
