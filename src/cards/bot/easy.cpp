// The easy level.
#include "easy.h"

#include <algorithm>
#include <optional>
#include <span>

#include "cards/rules/compare.h"
#include "cards/rules/hint.h"
#include "cards/rules/play_message.h"
#include "cards/rules/recognise.h"
#include "sampling.h"

namespace tw::bot {

using rules::CardCode;
using rules::PlayKind;

namespace {

// Strength thresholds, tuned so that bots call about one deal in two.
constexpr int kCallStrength = 8;
// Thresholds on HandStrength. A hand of strength 10 calls (10 ≥ 8), bids 20 (10 ≥ 9 but below 12)
// and turns down a kick (10 < 11).
constexpr int kBid10Strength = 6;
constexpr int kBid20Strength = 9;
constexpr int kBid30Strength = 12;
constexpr int kKickStrength = 11;
// Bombs are kept for the end unless an opponent is this close to going out.
constexpr int kBombWhenCardsLeft = 6;

// A play of these cards of the wanted kind (any kind when None), legal against the play to
// beat; nothing when the rules read the cards otherwise.
std::optional<Play> PlayOf(const SeatView &view, const PlayToBeat &toBeat,
                           std::vector<CardCode> cards, PlayKind wanted) {
    // No cards means nothing, which is how Lead ends when the hand has no natural rank to lead
    // from.
    if (cards.empty()) {
        return std::nullopt;
    }
    // Natural cards are moved ahead of wild cards, keeping their order within each group, as the
    // recogniser expects.
    std::stable_partition(cards.begin(), cards.end(),
                          [](CardCode card) { return !rules::IsWild(card); });
    const int wildCount = static_cast<int>(view.WildCards.size());
    rules::ReadingTable table;
    rules::RecognisePlay({toBeat.Kind, wildCount, wildCount > 0 ? view.WildRank : 0}, cards, table);
    for (int row = 0; row < table.count; ++row) {
        const rules::Reading &reading = table.rows[At(row)];
        const auto kind = rules::KindOf(reading);
        // With wanted None, the first legal reading of any kind is taken, so table order decides
        // the kind.
        if (wanted != PlayKind::None && kind != wanted) {
            continue;
        }
        const auto ranks = std::span(reading).subspan(rules::kFirstRankEntry, cards.size());
        if (!rules::IsLegalReading(ranks, kind, toBeat.Ranks, toBeat.Kind)) {
            continue;
        }
        const rules::PlayCards assigned = rules::AssignPlayCards(reading, cards);
        if (assigned.status != rules::PlayCardsStatus::Ok) {
            continue;
        }
        Play play{kind, {}, {}};
        for (int p = 0; p < assigned.count; ++p) {
            play.Cards.push_back(cards[assigned.selected[At(p)]]);
            play.Ranks.push_back(ranks[At(p)]);
        }
        return play;
    }
    return std::nullopt;
}

// Returns up to count natural cards of the rank, in hand order. Callers that take front() rely on
// NaturalCounts having shown at least one.
std::vector<CardCode> NaturalOfRank(const std::vector<CardCode> &hand, int rank, int count) {
    std::vector<CardCode> cards;
    for (CardCode card : hand) {
        if (static_cast<int>(cards.size()) < count && !rules::IsWild(card) &&
            rules::RankOf(card) == rank) {
            cards.push_back(card);
        }
    }
    return cards;
}

// Indexed by rank itself. Wild cards and ranks outside kLowestRank..kBigJokerRank are not counted,
// so a wild card never adds to its printed rank.
std::array<int, 18> NaturalCounts(const std::vector<CardCode> &hand) {
    std::array<int, 18> counts{};
    for (CardCode card : hand) {
        const int rank = rules::RankOf(card);
        if (!rules::IsWild(card) && rank >= rules::kLowestRank && rank <= rules::kBigJokerRank) {
            ++counts[At(rank)];
        }
    }
    return counts;
}

// The whole hand when it is one play, else the lowest rank as a straight, a triple with a
// single, a pair or a single.
std::optional<Play> Lead(const SeatView &view, const PlayToBeat &toBeat) {
    const auto &hand = view.Hand;
    // A hand that reads as one play is played whole, going out at once.
    if (auto all = PlayOf(view, toBeat, hand, PlayKind::None)) {
        return all;
    }
    const auto counts = NaturalCounts(hand);
    int lowest = 0;
    // The lowest rank held one to three times. Ranks held four times are kept back, so four 3s and
    // a 5 lead from the 5. With no such rank, nothing is tried and Lead gives nothing.
    for (int rank = rules::kLowestRank; rank <= rules::kBigJokerRank && lowest == 0; ++rank) {
        if (counts[At(rank)] > 0 && counts[At(rank)] < 4) {
            lowest = rank;
        }
    }
    std::vector<std::vector<CardCode>> tries;
    if (lowest != 0) {
        const int count = counts[At(lowest)];
        std::vector<CardCode> run;
        // The run climbs from the lowest rank, one card per rank, and stops at a missing rank, at
        // a rank held four times, or past the ace. One 3 with 4, 5, 6 and 7 gives a five-card
        // straight.
        for (int rank = lowest;
             rank <= rules::kAceRank && counts[At(rank)] > 0 && counts[At(rank)] < 4; ++rank) {
            run.push_back(NaturalOfRank(hand, rank, 1).front());
        }
        if (count == 1 && run.size() >= 5) {
            tries.push_back(run);
        }
        // A triple takes the first other rank held exactly once as its single.
        if (count == 3) {
            for (int rank = rules::kLowestRank; rank <= rules::kBigJokerRank; ++rank) {
                if (rank != lowest && counts[At(rank)] == 1) {
                    auto triple = NaturalOfRank(hand, lowest, 3);
                    triple.push_back(NaturalOfRank(hand, rank, 1).front());
                    tries.push_back(triple);
                    break;
                }
            }
        }
        if (count >= 2) {
            tries.push_back(NaturalOfRank(hand, lowest, 2));
        }
        // The tries run straight, triple with single, pair, then single; the first one the rules
        // accept is led.
        tries.push_back(NaturalOfRank(hand, lowest, 1));
    }
    for (const auto &cards : tries) {
        if (auto play = PlayOf(view, toBeat, cards, PlayKind::None)) {
            return play;
        }
    }
    return std::nullopt;
}

bool IsBombKind(PlayKind kind) {
    return rules::KindNumber(kind) >= rules::KindNumber(PlayKind::SoftBomb);
}

// The first hint that is worth playing; a farmer leaves its partner's play standing.
std::optional<Play> Follow(const SeatView &view, const PlayToBeat &toBeat) {
    const auto &hand = view.Hand;
    // True when this seat is a farmer and the play to beat came from the other farmer.
    const bool partnerOnTable = view.Seat != view.Landlord && toBeat.Seat != view.Landlord;
    int fewestOpponentCards = rules::kMaxCards;
    // Fewest cards held by any opponent: both other seats for the landlord, the landlord alone for
    // a farmer.
    for (int other = 0; other < 3; ++other) {
        const bool opponent =
            view.Seat == view.Landlord ? other != view.Seat : other == view.Landlord;
        if (opponent) {
            fewestOpponentCards = std::min(fewestOpponentCards, view.CardCounts[At(other)]);
        }
    }
    const int wildRank = view.WildCards.empty() ? 0 : view.WildRank;
    rules::HintTable hints;
    rules::BuildHints(toBeat.Kind, toBeat.Ranks, hand, wildRank, hints);
    const int lastCount = static_cast<int>(toBeat.Ranks.size());
    for (int row = 0; row < hints.count; ++row) {
        const rules::Reading &candidate = hints.rows[At(row)];
        const rules::HintPress press = rules::CardsRaisedByHint(candidate, lastCount, hand);
        std::vector<CardCode> cards;
        for (int k = 0; k < press.count; ++k) {
            cards.push_back(hand[press.positions[At(k)]]);
        }
        const bool goesOut = cards.size() == hand.size();
        // Against a partner's play, only a hint that empties the hand is played. The first hint
        // that does not go out ends the search with nothing, which EasyPlay turns into a pass.
        if (partnerOnTable && !goesOut) {
            return std::nullopt;
        }
        // A bomb is skipped unless it goes out, an opponent holds six cards or fewer, or this hand
        // does. With an opponent at 7 and a hand of 12, it is held back.
        if (IsBombKind(rules::KindOf(candidate)) && !goesOut &&
            fewestOpponentCards > kBombWhenCardsLeft &&
            static_cast<int>(hand.size()) > kBombWhenCardsLeft) {
            continue;
        }
        if (auto play = PlayOf(view, toBeat, cards, rules::KindOf(candidate))) {
            return play;
        }
    }
    return std::nullopt;
}

}  // namespace

// The highest bid in the stage history, or 0 when nobody has bid.
int HighestBid(const SeatView &view) {
    int highest = 0;
    for (const StageAnswer &answer : view.StageHistory) {
        if (answer.Action == StageAnswer::Kind::Bid) {
            highest = std::max(highest, answer.Value);
        }
    }
    return highest;
}

bool EasyCall(const SeatView &view) {
    return HandStrength(view.Hand) >= kCallStrength;
}

int EasyBid(const SeatView &view) {
    const int strength = HandStrength(view.Hand);
    const int wanted = strength >= kBid30Strength   ? 30
                       : strength >= kBid20Strength ? 20
                       : strength >= kBid10Strength ? 10
                                                    : 0;
    // A bid must raise. Wanting 20 after a 20 has been bid becomes a pass (0).
    return wanted <= HighestBid(view) ? 0 : wanted;
}

bool EasyKick(const SeatView &view) {
    return HandStrength(view.Hand) >= kKickStrength;
}

Play FallbackPlay(const SeatView &view) {
    const PlayToBeat toBeat = PlayToBeatOf(view);
    // Following, or holding no cards, falls back to a pass.
    if (toBeat.Kind != PlayKind::None || view.Hand.empty()) {
        return {};
    }
    // The lowest card, natural before wild, read at its own rank.
    const CardCode card =
        *std::min_element(view.Hand.begin(), view.Hand.end(), [](CardCode a, CardCode b) {
            return rules::HandSortKey(a, true) < rules::HandSortKey(b, true);
        });
    // The chosen card is read at its own rank, even when it is a wild card.
    return Play{PlayKind::Single, {card}, {static_cast<std::int16_t>(rules::RankOf(card))}};
}

Play EasyPlay(const SeatView &view) {
    const PlayToBeat toBeat = PlayToBeatOf(view);
    const auto play = toBeat.Kind == PlayKind::None ? Lead(view, toBeat) : Follow(view, toBeat);
    // When Lead or Follow finds nothing, the seat passes when following and leads its lowest
    // single when leading.
    return play ? *play : FallbackPlay(view);
}

}  // namespace tw::bot
