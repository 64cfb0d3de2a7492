// What the play display remembers of the view it changed, so that it can
// put back exactly what it took away: the previous-trick view and the
// multiplier label's own font size.
#pragma once

#include <array>

#include "cards/play_display_state.h"

namespace tw::cards {

// The previous-trick view while it is up: the pictures and frames it hid
// (they were visible when the button was pressed) and the pictures it showed.
struct PreviousTrickView {
    bool Up = false;
    std::array<PictureSlots, 3> Hidden{};  // per ViewPos
    std::array<PictureSlots, 3> Shown{};   // per ViewPos
    std::array<bool, 4> FramesHidden{};    // imgLzkuang(0..3)
};

struct PlayViewState {
    PreviousTrickView PreviousTrick;
    // lblBeishu's font size before a large multiplier made it smaller; 0
    // while it has its own size.
    int MultiplierFontSize = 0;
};

}  // namespace tw::cards
