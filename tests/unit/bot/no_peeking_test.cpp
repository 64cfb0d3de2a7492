// A decision never depends on how the cards a seat cannot see lie between the other two seats.
#include <gtest/gtest.h>

#include <algorithm>

#include "cards/bot/bot.h"
#include "cards/bot/table.h"

namespace tw::bot {
namespace {

// Linear search; hands here are at most a few dozen cards, so the cost is negligible.
bool HasCard(const std::vector<rules::CardCode> &cards, rules::CardCode card) {
    return std::find(cards.begin(), cards.end(), card) != cards.end();
}

// The deal with the cards that `seat` cannot see and that are still to be played dealt afresh
// between the other two seats, each keeping its count and the cards it played by then.
DealtHands Permuted(const DealtHands &dealt, const Table &table, int seat, std::uint32_t draw) {
    // Starts as a copy so `seat`'s own hand is carried over untouched; only the other two hands
    // are rebuilt below.
    DealtHands permuted = dealt;
    // Pool of every card the other two seats still hold, as the table shows it; these are the
    // cards `seat` cannot see.
    std::vector<rules::CardCode> loose;
    // Per seat, the dealt cards no longer in its hand, i.e. the ones it has played; a seat keeps
    // these so the recorded plays can be replayed on the new deal.
    std::array<std::vector<rules::CardCode>, 3> kept;
    for (int other = 0; other < 3; ++other) {
        if (other == seat) {
            continue;
        }
        for (rules::CardCode card : dealt.Hands[static_cast<std::size_t>(other)]) {
            (HasCard(table.HandOf(other), card) ? loose : kept[static_cast<std::size_t>(other)])
                .push_back(card);
        }
    }
    // Skipped when empty because `draw % loose.size()` would then divide by zero.
    if (!loose.empty()) {
        // Reversing before rotating moves cards across the seat boundary even when the rotation is
        // zero. For example, loose [a,b,c,d] with draw 5 becomes [d,c,b,a], then rotating by 5 % 4
        // = 1 gives [c,b,a,d].
        std::reverse(loose.begin(), loose.end());
        std::rotate(loose.begin(), loose.begin() + static_cast<std::ptrdiff_t>(draw % loose.size()),
                    loose.end());
    }
    // Shared cursor into `loose` across both seats. Each seat's shortfall equals the number of
    // cards it put into the pool, so the two loops use up `loose` exactly.
    std::size_t next = 0;
    for (int other = 0; other < 3; ++other) {
        if (other == seat) {
            continue;
        }
        auto &hand = permuted.Hands[static_cast<std::size_t>(other)];
        hand = kept[static_cast<std::size_t>(other)];
        // Refills to the seat's dealt count, so each seat ends with its played cards plus unplayed
        // cards drawn from the pool, and its count of cards left is unchanged.
        while (hand.size() < dealt.Hands[static_cast<std::size_t>(other)].size()) {
            hand.push_back(loose[next++]);
        }
    }
    return permuted;
}

TEST(NoPeeking, HiddenCardsDealtAfreshNeverChangeADecision) {
    // Runs once without wild cards (0) and once with 4, on the assumption that the second argument
    // of DealSeeded sets the wild count.
    for (const int wild : {0, 4}) {
        for (std::uint32_t seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE("wild " + std::to_string(wild) + ", seed " + std::to_string(seed));
            const DealtHands dealt = DealSeeded(seed, wild);
            // Varies the landlord with the seed, so that across the seeds each of the three seats
            // is tried.
            const int landlord = static_cast<int>(seed % 3);
            Table table(dealt, landlord, 1);
            std::vector<Play> played;
            // Stops at step 1, 6, 11 or 16 (seed % 4 = 0..3), so decisions are checked at several
            // depths of the game; seed 1 stops after 6 steps.
            const int stopAt = static_cast<int>(seed % 4) * 5 + 1;
            for (int step = 0; step < stopAt && !table.Over(); ++step) {
                const Play play = DecidePlay(table.ViewOf(table.ToAct()), Level::Normal, seed);
                ASSERT_TRUE(table.Apply(play));
                played.push_back(play);
            }
            // A finished game has no seat to act and so no decision to compare.
            if (table.Over()) {
                continue;
            }
            const int seat = table.ToAct();
            // Same landlord and the same second argument as the original table; only the hidden
            // cards differ.
            Table other(Permuted(dealt, table, seat, seed), landlord, 1);
            for (const Play &play : played) {
                ASSERT_TRUE(other.Apply(play));
            }
            // Guards against a shuffle that happened to reproduce the original split, which would
            // make the comparison below prove nothing.
            ASSERT_NE(table.HandOf(NextSeat(seat)), other.HandOf(NextSeat(seat)));
            const SeatView view = table.ViewOf(seat);
            const SeatView same = other.ViewOf(seat);
            for (const Level level : {Level::Easy, Level::Normal, Level::Hard}) {
                // Same seed on both sides, so any difference can only come from the hidden cards
                // leaking into the decision.
                EXPECT_EQ(DecidePlay(view, level, seed), DecidePlay(same, level, seed));
                EXPECT_EQ(DecideKick(view, 1, level, seed), DecideKick(same, 1, level, seed));
            }
        }
    }
}

}  // namespace
}  // namespace tw::bot
