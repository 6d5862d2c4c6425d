/*
 * Decides whether a HID report descriptor declares report ids. NodeUsesReportIds fetches a hidraw
 * node's descriptor with two ioctls, length first, and hands the bytes to DescriptorUsesReportIds,
 * which walks the items only by their lengths.
 */
#include "controller/hid_report_descriptor.h"

#include <fcntl.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace halvex {
namespace {

constexpr uint8_t kLongItemPrefix = 0xFE;
constexpr uint8_t kSizeMask = 0x03;
constexpr uint8_t kTagTypeMask = 0xFC;
constexpr uint8_t kReportIdItem = 0x84;  // global item, tag 8
constexpr std::size_t kFourByteData = 4;  // size code 3 means four data bytes
constexpr std::size_t kLongItemHeader = 3;

// RAII for a file descriptor.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    [[nodiscard]] int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

bool DescriptorUsesReportIds(std::span<const uint8_t> descriptor) {
    std::size_t i = 0;
    while (i < descriptor.size()) {
        const uint8_t prefix = descriptor[i];
        if (prefix == kLongItemPrefix) {
            if (i + 1 >= descriptor.size()) break;
            // Long item: prefix, length byte and tag byte, then the data; a prefix with no length
            // byte after it stops the scan.
            i += kLongItemHeader + descriptor[i + 1];
            continue;
        }
        // Masking off the size bits matches a Report ID item of any data size: 0x85, with one data
        // byte, matches; 0x75 skips two bytes.
        if ((prefix & kTagTypeMask) == kReportIdItem) return true;
        const std::size_t size = (prefix & kSizeMask) == kSizeMask ? kFourByteData : (prefix & kSizeMask);
        i += 1 + size;
    }
    return false;
}

bool NodeUsesReportIds(const std::string& path) {
    const Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    int size = 0;
    if (fd.get() < 0 || ::ioctl(fd.get(), HIDIOCGRDESCSIZE, &size) < 0 || size <= 0 ||
        size > HID_MAX_DESCRIPTOR_SIZE) {
        return true;
    }
    hidraw_report_descriptor descriptor{};
    // HIDIOCGRDESC takes the wanted length from size, so it is set from the first ioctl's answer.
    descriptor.size = static_cast<uint32_t>(size);
    if (::ioctl(fd.get(), HIDIOCGRDESC, &descriptor) < 0) return true;
    return DescriptorUsesReportIds(std::span<const uint8_t>(descriptor.value, descriptor.size));
}

}  // namespace halvex
