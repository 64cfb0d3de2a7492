// The hint button over the candidates of the rules library.
#include "cards/hint_press.h"

#include <algorithm>
#include <array>
#include <span>

#include "cards/hand_display.h"
#include "cards/play_submission.h"
#include "cards/rules/hint.h"
#include "client/client.h"
#include "sound/sound.h"

namespace tw::cards {

namespace {

// A raised card stands a fifth of its height above the row.
constexpr int kRaiseFraction = 5;

struct HandCodes {
    std::array<rules::CardCode, game::kMaxCards> codes{};
    int count = 0;
    std::span<const rules::CardCode> Span() const {
        return {codes.data(), static_cast<std::size_t>(count)};
    }
};

HandCodes CodesOfHand(const Client &client) {
    HandCodes hand;
    const game::HandRecord &record = client.game.seats.Hands[0];
    hand.count = std::clamp<int>(record.CardCount, 0, game::kMaxCards);
    for (int k = 0; k < hand.count; ++k) {
        hand.codes[static_cast<std::size_t>(k)] = record.Cards[static_cast<std::size_t>(k)].Code;
    }
    return hand;
}

void BuildCandidates(Client &client, const HandCodes &hand) {
    const game::GameState &game = client.game;
    const int lastCount = std::clamp<int>(game.round.LastPlayCount, 0, game::kMaxCards);
    const int wildRank = game.round.WildCard < 0
                             ? 0
                             : rules::RankOf(static_cast<rules::CardCode>(game.round.WildCard));
    client.cards.plays.Submission.Hints = {};
    rules::BuildHints(
        static_cast<rules::PlayKind>(game.round.LastPlayKind),
        std::span(game.round.LastPlayRanks.data(), static_cast<std::size_t>(lastCount)),
        hand.Span(), wildRank, client.cards.plays.Submission.Hints);
}

}  // namespace

void ShowHint(Client &client) {
    sound::PlayEffect(client, sound::kHintEffect);
    game::GameState &game = client.game;
    if (game.round.LastPlayKind == 0) {
        return;
    }
    const HandCodes hand = CodesOfHand(client);
    PlayDisplayState &plays = client.cards.plays;
    if (!plays.HintReady) {
        BuildCandidates(client, hand);
        plays.HintReady = true;
    }
    const rules::HintTable &hints = plays.Submission.Hints;
    if (hints.count <= 0) {
        SendPass(client);
        return;
    }
    LowerAllCards(client);
    if (plays.HintIndex < 0 || plays.HintIndex >= hints.count) {
        plays.HintIndex = 0;
    }
    const rules::HintPress press =
        rules::CardsRaisedByHint(hints.rows[static_cast<std::size_t>(plays.HintIndex)],
                                 game.round.LastPlayCount, hand.Span());
    for (int i = 0; i < press.count; ++i) {
        const int position = press.positions[static_cast<std::size_t>(i)];
        if (position >= hand.count) {
            continue;
        }
        const int slot = game.seats.Hands[0].Cards[static_cast<std::size_t>(position)].Slot;
        if (slot < 0 || slot >= game::kMaxCards) {
            continue;
        }
        platform::Element &picture = client.forms.MainForm("cardImage0", slot);
        picture.Top = game.HandTop - picture.Height / kRaiseFraction;
    }
    plays.HintIndex = static_cast<std::int16_t>((plays.HintIndex + 1) % hints.count);
}

}  // namespace tw::cards
