// What the table's buttons and keys remember: the hover look of every button
// group, the two-key chord for the chat window and the window state the
// table had before it was hidden.
#pragma once

#include <array>

#include "platform/form.h"

namespace tw::table {

// True where a button shows its highlighted picture, one array per group.
struct HoverFlags {
    std::array<bool, 9> AnNiu{};        // tool buttons
    std::array<bool, 6> Operation{};    // play, hint, pass; sort, previous trick, restore
    std::array<bool, 4> btnJiaofen{};   // 10, 20, 30 points, pass
    std::array<bool, 2> CDjiaodizhu{};  // call, give up
    std::array<bool, 2> CDOpration{};   // kick, decline
};

struct ButtonsState {
    HoverFlags Hover;
    // Alt then C: Alt sets the first, C the second, any other key clears both.
    bool AltPressed = false;
    bool CPressed = false;
    // The table window comes back in this state after the hide button or
    // the boss key minimised it.
    platform::WindowState StateBeforeHiding = platform::WindowState::Normal;
};

}  // namespace tw::table
