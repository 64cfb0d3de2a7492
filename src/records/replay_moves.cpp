// The moves of a replayed game.
#include "records/replay_moves.h"

#include "cards/rules/card.h"
#include "cards/rules/rules_texts.h"
#include "client/client.h"
#include "client/texts.h"
#include "game/game_state.h"

namespace tw::records {

// Turns a play report the replaying client has just handled into a row of the move list.
// PlayedCards writes each card by the rank it was read as and marks wild ones, while MoveOf takes
// the seat's position, nickname and multiplier from the client's game state, so MoveOf must run
// after the client has handled the report.
std::string PlayedCards(const protocol::PlayReport &report) {
    std::string text;
    // The count is capped at the array's size, so an oversized count never reads past the cards.
    const int count = std::min<int>(report.Count, static_cast<int>(report.Cards.size()));
    for (int k = 0; k < count; ++k) {
        const auto card = static_cast<rules::CardCode>(report.Cards[static_cast<std::size_t>(k)]);
        // A wild card carries the rank it was read as in the high nibble of
        // its lowest byte.
        const int rank = rules::IsWild(card) ? rules::SuitBitOf(card) >> 4 : rules::RankOf(card);
        if (!text.empty()) {
            text += ' ';
        }
        text += rules::RankName(rank);
        if (rules::IsWild(card)) {
            text += texts::kReplayWildMark;
        }
    }
    return text;
}

ReplayMove MoveOf(const Client &client, const protocol::PlayReport &report, int step) {
    ReplayMove move;
    move.Step = step;
    // Only the low four bits of the acting mask name the seat; a position outside 0..kSeats-1
    // leaves Seat empty.
    move.ViewPos = game::ViewPosOfSeat(client.game, report.ActingSeatMask & 15u);
    if (move.ViewPos >= 0 && move.ViewPos < game::kSeats) {
        move.Seat = client.game.seats.Players[static_cast<std::size_t>(move.ViewPos)].Nickname;
    }
    // A report with no cards is a pass.
    move.Passed = report.Count == 0;
    move.Cards = PlayedCards(report);
    move.Multiplier = client.game.round.Multiplier;
    return move;
}

}  // namespace tw::records
