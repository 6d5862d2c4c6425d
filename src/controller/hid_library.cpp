#include "controller/hid_library.h"

#include <hidapi/hidapi.h>

namespace halvex {

HidLibrary::HidLibrary() : ok_(hid_init() == 0) {}

HidLibrary::~HidLibrary() {
    if (ok_) hid_exit();
}

bool HidLibrary::Acquire() {
    static const HidLibrary library;  // thread-safe one-time init; hid_exit at process exit
    return library.ok_;
}

}  // namespace halvex
