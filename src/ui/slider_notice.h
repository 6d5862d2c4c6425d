#pragma once
// What a slider model asks its widget to do after an input event: which messages to send, in
// order, and whether to repaint or change the pointer grab.

#include <vector>

namespace halvex {

enum class SliderNotice { Track, Release };

struct SliderOutcome {
    std::vector<SliderNotice> notices;
    bool redraw = false;
    bool capture = false;
    bool release_capture = false;
};

}  // namespace halvex
