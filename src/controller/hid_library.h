#pragma once
// hidapi's process-wide state: hid_init on first use, hid_exit when the process ends.

namespace halvex {

class HidLibrary {
public:
    // Initialises hidapi once per process; false when it cannot be initialised.
    [[nodiscard]] static bool Acquire();

private:
    HidLibrary();
    ~HidLibrary();
    HidLibrary(const HidLibrary&) = delete;
    HidLibrary& operator=(const HidLibrary&) = delete;

    bool ok_ = false;
};

}  // namespace halvex
