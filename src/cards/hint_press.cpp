// The hint button over the candidates of the rules library.
#include "cards/hint_press.h"

#include <algorithm>
#include <array>
#include <span>

#include "cards/card_counter_panel.h"
#include "cards/hand_display.h"
#include "cards/play_submission.h"
#include "cards/rules/hint.h"
#include "cards/seat_view.h"
#include "client/client.h"
#include "platform/profile_file.h"
#include "sound/sound.h"

namespace tw::cards {

namespace {

// The setting's value is "0" or "1"; more is read as neither.
constexpr std::size_t kLeadHintSettingSize = 8;

// A raised card stands a fifth of its height above the row.
constexpr int kRaiseFraction = 5;

// A fixed-size copy of the hand's codes; Span exposes only the first count of them.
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
    // CardCount is held between 0 and kMaxCards, so a bad count cannot overrun the array.
    hand.count = std::clamp<int>(record.CardCount, 0, game::kMaxCards);
    for (int k = 0; k < hand.count; ++k) {
        hand.codes[static_cast<std::size_t>(k)] = record.Cards[static_cast<std::size_t>(k)].Code;
    }
    return hand;
}

void BuildCandidates(Client &client, const HandCodes &hand) {
    const game::GameState &game = client.game;
    // LastPlayCount is clamped the same way before it sizes the span of ranks.
    const int lastCount = std::clamp<int>(game.round.LastPlayCount, 0, game::kMaxCards);
    // A negative WildCard means the game has no wild card, and rank 0 is passed.
    const int wildRank = game.round.WildCard < 0
                             ? 0
                             : rules::RankOf(static_cast<rules::CardCode>(game.round.WildCard));
    // The table is cleared before BuildHints fills it, so no candidate from an earlier turn can
    // remain.
    client.cards.plays.Submission.Hints = {};
    rules::BuildHints(
        static_cast<rules::PlayKind>(game.round.LastPlayKind),
        std::span(game.round.LastPlayRanks.data(), static_cast<std::size_t>(lastCount)),
        hand.Span(), wildRank, client.cards.plays.Submission.Hints);
}

void RaiseSlots(Client &client, const Selection &cards) {
    // Everything is lowered first so that only the chosen cards end up raised; any slot outside
    // the picture range is skipped.
    LowerAllCards(client);
    for (int i = 0; i < cards.Count; ++i) {
        const int slot = cards.Slots[static_cast<std::size_t>(i)];
        if (slot < 0 || slot >= game::kMaxCards) {
            continue;
        }
        platform::Element &picture = client.forms.MainForm("cardImage0", slot);
        picture.Top = client.game.HandTop - picture.Height / kRaiseFraction;
    }
}

// The library's leads for this turn, best first; none when it cannot read
// the game (then the press does nothing but its sound, as without the
// suggestion).
void SuggestLead(Client &client) {
    PlayDisplayState &plays = client.cards.plays;
    // The ranking is built once and reused until something clears HintReady, so repeated presses
    // walk one list.
    if (!plays.HintReady) {
        const bot::SeatView view = LocalSeatView(client);
        plays.LeadSuggestions.clear();
        if (view.Landlord >= 0 && bot::IsConsistent(view)) {
            plays.LeadSuggestions =
                bot::RankPlays(view, bot::Level::Normal, LocalDecisionSeed(client));
        }
        plays.HintIndex = 0;
        plays.HintReady = true;
    }
    const int count = static_cast<int>(plays.LeadSuggestions.size());
    if (count == 0) {
        return;
    }
    // The index is reset if it is out of range for the current list.
    if (plays.HintIndex < 0 || plays.HintIndex >= count) {
        plays.HintIndex = 0;
    }
    const bot::Play &lead = plays.LeadSuggestions[static_cast<std::size_t>(plays.HintIndex)];
    RaiseSlots(client, HandSlotsOf(client, lead.Cards));
    // The index advances in a cycle; with three suggestions, the presses raise 0, 1, 2, 0 and so
    // on.
    plays.HintIndex = static_cast<std::int16_t>((plays.HintIndex + 1) % count);
}

}  // namespace

void LoadLeadHintSetting(Client &client) {
    // Only the exact value "1" turns the suggestion on; anything else, including a missing key,
    // leaves it off.
    client.cards.plays.LeadHintOn =
        platform::GetProfileString(SettingsFilePath(client), kLeadHintSection, kLeadHintKey, "0",
                                   kLeadHintSettingSize) == "1";
}

void SetLeadHintOn(Client &client, bool on) {
    client.cards.plays.LeadHintOn = on;
    // Clearing HintReady makes the next press rebuild its list instead of reusing one built under
    // the other setting.
    client.cards.plays.HintReady = false;
    platform::WriteProfileString(SettingsFilePath(client), kLeadHintSection, kLeadHintKey,
                                 on ? "1" : "0");
}

void ShowHint(Client &client) {
    sound::PlayEffect(client, sound::kHintEffect);
    game::GameState &game = client.game;
    // A LastPlayKind of 0 is treated as a lead, where there is nothing to beat.
    if (game.round.LastPlayKind == 0) {
        if (client.cards.plays.LeadHintOn) {
            SuggestLead(client);
        }
        return;
    }
    const HandCodes hand = CodesOfHand(client);
    PlayDisplayState &plays = client.cards.plays;
    // The candidates are built once per HintReady reset, so repeated presses cycle through one
    // table.
    if (!plays.HintReady) {
        BuildCandidates(client, hand);
        plays.HintReady = true;
    }
    const rules::HintTable &hints = plays.Submission.Hints;
    // When no candidate can beat the table, the press passes for the player.
    if (hints.count <= 0) {
        SendPass(client);
        return;
    }
    if (plays.HintIndex < 0 || plays.HintIndex >= hints.count) {
        plays.HintIndex = 0;
    }
    // The chosen row is turned into positions within the hand's codes.
    const rules::HintPress press =
        rules::CardsRaisedByHint(hints.rows[static_cast<std::size_t>(plays.HintIndex)],
                                 game.round.LastPlayCount, hand.Span());
    Selection raised;
    for (int i = 0; i < press.count; ++i) {
        const int position = press.positions[static_cast<std::size_t>(i)];
        // Positions past the hand's count are dropped before they are mapped to picture slots.
        if (position < hand.count) {
            raised.Slots[static_cast<std::size_t>(raised.Count++)] =
                game.seats.Hands[0].Cards[static_cast<std::size_t>(position)].Slot;
        }
    }
    RaiseSlots(client, raised);
    // The next press raises the next candidate, wrapping to the first after the last.
    plays.HintIndex = static_cast<std::int16_t>((plays.HintIndex + 1) % hints.count);
}

}  // namespace tw::cards
