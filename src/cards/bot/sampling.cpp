// The seat's knowledge on rank histograms and the deals of the unseen cards.
#include "sampling.h"

#include <algorithm>

#include "cards/rules/compare.h"

namespace tw::bot {

namespace {

// Compares card ids only, so two codes for the same physical card match even when other parts of
// the code differ.
bool HasId(const std::vector<rules::CardCode> &cards, rules::CardCode card) {
    return std::any_of(cards.begin(), cards.end(), [&](rules::CardCode other) {
        return rules::CardIdOf(other) == rules::CardIdOf(card);
    });
}

// The 54-card deck as a histogram: four of each rank from the lowest through the two, and one of
// each joker. With wild cards, that many copies of the wild rank move to slot 0, where CountIndex
// files every wild card. For example, wild rank 7 with Count 2 gives deck[7] = 2 and deck[0] = 2.
Counts FullDeck(const WildRules &wild) {
    Counts deck{};
    for (int rank = rules::kLowestRank; rank <= rules::kTwoRank; ++rank) {
        deck[At(rank)] = 4;
    }
    deck[At(rules::kSmallJokerRank)] = 1;
    deck[At(rules::kBigJokerRank)] = 1;
    if (wild.Count > 0) {
        deck[At(wild.Rank)] = static_cast<std::int8_t>(4 - wild.Count);
        deck[0] = static_cast<std::int8_t>(wild.Count);
    }
    return deck;
}

// Subtracts slot by slot and keeps going after a slot turns negative, so `from` is always fully
// updated. It returns false if any slot went below zero, which means more cards were claimed than
// were left.
bool Subtract(Counts &from, const Counts &cards) {
    bool sound = true;
    for (std::size_t k = 0; k < from.size(); ++k) {
        from[k] = static_cast<std::int8_t>(from[k] - cards[k]);
        sound = sound && from[k] >= 0;
    }
    return sound;
}

}  // namespace

int CountIndex(rules::CardCode card) {
    return rules::IsWild(card) ? 0 : rules::RankOf(card);
}

Counts CountsOf(const std::vector<rules::CardCode> &cards) {
    Counts counts{};
    for (rules::CardCode card : cards) {
        const int index = CountIndex(card);
        // Codes whose index is neither 0 nor on the rank scale are dropped, so they are never
        // counted out of range.
        if (index == 0 || (index >= rules::kLowestRank && index <= rules::kBigJokerRank)) {
            ++counts[At(index)];
        }
    }
    return counts;
}

// Starts from the full deck and removes the seat's own hand, every card played so far and, for a
// seat other than the landlord, the bottom cards the landlord still holds. What remains is Unseen,
// which Hidden splits among the other seats.
Knowledge KnowledgeOf(const SeatView &view) {
    Knowledge known;
    known.Seat = view.Seat;
    known.Landlord = view.Landlord;
    // With no wild cards the rank is recorded as 0, matching a Count of 0.
    known.Wild = {view.WildCards.empty() ? 0 : view.WildRank,
                  static_cast<int>(view.WildCards.size())};
    known.Own = CountsOf(view.Hand);
    known.Unseen = FullDeck(known.Wild);
    bool sound = Subtract(known.Unseen, known.Own);
    std::vector<rules::CardCode> landlordPlayed;
    for (const Turn &turn : view.Plays) {
        // Subtract comes before the && so it runs on every turn, even after an earlier failure.
        sound = Subtract(known.Unseen, CountsOf(turn.Move.Cards)) && sound;
        if (turn.Seat == view.Landlord) {
            landlordPlayed.insert(landlordPlayed.end(), turn.Move.Cards.begin(),
                                  turn.Move.Cards.end());
        }
    }
    // A landlord viewer skips this step, since its unplayed bottom cards are already part of its
    // own hand.
    if (view.Landlord >= 0 && view.Landlord != view.Seat) {
        for (rules::CardCode card : view.Bottom) {
            // Bottom cards the landlord has already played were subtracted with the plays above;
            // matching by id keeps them from being subtracted twice.
            if (!HasId(landlordPlayed, card)) {
                ++known.LandlordKnown[At(CountIndex(card))];
            }
        }
        sound = Subtract(known.Unseen, known.LandlordKnown) && sound;
    }
    // The landlord's hidden count leaves out its known bottom cards, because Draw gives those to
    // it as fixed cards rather than from the pool.
    int hidden = 0;
    for (int seat = 0; seat < 3; ++seat) {
        if (seat == view.Seat) {
            continue;
        }
        int count = view.CardCounts[At(seat)];
        if (seat == view.Landlord) {
            count -= CardTotal(known.LandlordKnown);
        }
        known.Hidden[At(seat)] = count;
        sound = sound && count >= 0;
        hidden += count;
    }
    // Valid only if no count went negative and the hidden counts add up exactly to the unseen
    // pool. For example, a farmer at the first lead holds 17 and the landlord holds 20 including 3
    // known bottom cards, so Unseen is 54 - 17 - 3 = 34 = 17 + 17.
    known.Valid = sound && hidden == CardTotal(known.Unseen);
    return known;
}

// Fixes everything the draws share: the viewer's hand, the seat to act (the viewer), the non-pass
// plays per seat, and the play to beat. Only the other seats' hands vary between draws.
Sampler::Sampler(const SeatView &view, const Knowledge &knowledge) : knowledge_(knowledge) {
    base_.Wild = knowledge.Wild;
    base_.Landlord = view.Landlord;
    base_.ToAct = view.Seat;
    base_.Hands[At(view.Seat)] = knowledge.Own;
    for (const Turn &turn : view.Plays) {
        if (!turn.Move.IsPass() && turn.Seat >= 0 && turn.Seat < 3) {
            ++base_.PlaysMade[At(turn.Seat)];
        }
    }
    // Kind None means the viewer leads freely, so Last stays a pass. Otherwise Cards is the number
    // of ranks in that play and Key is its comparison key.
    const PlayToBeat toBeat = PlayToBeatOf(view);
    if (toBeat.Kind != rules::PlayKind::None) {
        base_.Last.Kind = toBeat.Kind;
        base_.Last.Cards = static_cast<std::int8_t>(toBeat.Ranks.size());
        base_.Last.Key = static_cast<std::int8_t>(rules::ComparisonKey(toBeat.Kind, toBeat.Ranks));
        base_.LastSeat = toBeat.Seat;
    }
    // The pool holds one entry per unseen card, each storing its count index, so shuffling the
    // pool shuffles the unseen cards.
    for (int index = 0; index < kCountsSize; ++index) {
        for (int k = 0; k < knowledge.Unseen[At(index)] && poolSize_ < 54; ++k) {
            pool_[At(poolSize_++)] = static_cast<std::int8_t>(index);
        }
    }
}

// Works on copies, so the Sampler itself never changes and can be drawn from repeatedly.
OpenGame Sampler::Draw(Random &random) const {
    OpenGame game = base_;
    std::array<std::int8_t, 54> pool = pool_;
    // Fisher–Yates shuffle: Draw(k + 1) picks the slot that is swapped into position k.
    for (int k = poolSize_ - 1; k > 0; --k) {
        std::swap(pool[At(k)], pool[random.Draw(static_cast<std::uint32_t>(k + 1))]);
    }
    int next = 0;
    for (int seat = 0; seat < 3; ++seat) {
        if (seat == knowledge_.Seat) {
            continue;
        }
        Counts &hand = game.Hands[At(seat)];
        // The landlord starts from its known bottom cards and then gets its Hidden share of the
        // pool, which excludes them.
        if (seat == knowledge_.Landlord) {
            hand = knowledge_.LandlordKnown;
        }
        // Each seat takes the next consecutive run of the shuffled pool; the bound on next stops
        // an inconsistent Knowledge from reading past the pool.
        for (int k = 0; k < knowledge_.Hidden[At(seat)] && next < poolSize_; ++k) {
            ++hand[At(pool[At(next++)])];
        }
    }
    return game;
}

// Multiplies and xors each input into one word. Using seat + 1 means seat 0 still changes the
// result, and the final shift folds the high bits into the low bits.
std::uint32_t DecisionSeed(std::uint32_t seed, int seat, int salt) {
    std::uint32_t mixed = seed * 0x9E3779B1u;
    mixed ^= static_cast<std::uint32_t>(seat + 1) * 0x85EBCA6Bu;
    mixed ^= static_cast<std::uint32_t>(salt) * 0xC2B2AE35u;
    return mixed ^ (mixed >> 16);
}

}  // namespace tw::bot
