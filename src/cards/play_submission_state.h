// What the local player's turn remembers between presses: the raised cards a
// play was read from, their readings while the player chooses among them, and
// the hint's candidates for the turn.
#pragma once

#include <array>
#include <cstdint>

#include "cards/rules/card.h"
#include "cards/rules/hint.h"
#include "cards/rules/recognise.h"

namespace tw::cards {

// The raised cards of the local hand in the order a play is read from them:
// the natural cards in hand order, then the wild cards in hand order.
struct Selection {
    std::int16_t Count = 0;
    std::array<rules::CardCode, rules::kMaxCards> Codes{};
    std::array<std::int16_t, rules::kMaxCards> Slots{};  // the cardImage0 picture of each card

    friend bool operator==(const Selection &, const Selection &) = default;
};

struct PlaySubmissionState {
    // The selection being played and its readings; kept while the reading
    // dialog is open, so that a choice needs no second recognition.
    Selection Selected;
    rules::ReadingTable Readings;
    // The hint's candidates; HintReady says whether they belong to this turn.
    rules::HintTable Hints;
};

}  // namespace tw::cards
