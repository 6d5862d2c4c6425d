#pragma once
// Pointer-rests and pointer-left for a control. The hover time is 1 ms, so the pointer rests as
// soon as it is over the control; tracking starts with the first movement (or entry) and ends
// when the pointer leaves.

class QEvent;

namespace halvex {

class HoverTracker {
public:
    enum class Change { None, Rests, Left };

    // Feed every event of the control; tells when the pointer starts resting or leaves.
    Change Feed(const QEvent* event);
    [[nodiscard]] bool tracking() const { return tracking_; }

private:
    bool tracking_ = false;
};

}  // namespace halvex
