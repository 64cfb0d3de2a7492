// The seeded deal and the refereed play phase.
#include "table.h"

#include <algorithm>

#include "cards/rules/play_claim.h"
#include "sampling.h"

namespace tw::bot {

namespace {

constexpr int kDeckSize = 54;
// Three hands of 17 take 51 cards, and the last three of the shuffled deck become the bottom.
constexpr int kHandSize = 17;

}  // namespace

// The shuffle always uses the same draws and the wild rank is drawn after it, so one seed deals
// the same hands whether or not the game has wild cards.
DealtHands DealSeeded(std::uint32_t seed, int wildCount) {
    Random random(seed);
    std::array<rules::CardCode, kDeckSize> deck{};
    for (int id = 0; id < kDeckSize; ++id) {
        deck[static_cast<std::size_t>(id)] = rules::NaturalCard(id);
    }
    // Fisher–Yates over the ids: Draw(k + 1) picks the slot swapped into position k.
    for (std::uint32_t k = kDeckSize - 1; k > 0; --k) {
        std::swap(deck[k], deck[random.Draw(k + 1)]);
    }
    DealtHands dealt;
    if (wildCount > 0) {
        // Picks one of the 13 ranks from the lowest up, so a joker is never wild.
        dealt.WildRank = rules::kLowestRank + static_cast<int>(random.Draw(13));
        // Cards whose suit index id % 4 is below count become wild, so count 2 takes the first two
        // suits by id; each is rebuilt with the same id and suit.
        const int count = std::min(wildCount, 4);
        for (auto &card : deck) {
            const int id = rules::CardIdOf(card);
            if (rules::RankOf(card) == dealt.WildRank && id % 4 < count) {
                card = rules::MakeCard(id, 1, dealt.WildRank, rules::SuitBitOf(card));
                dealt.WildCards.push_back(card);
            }
        }
        std::sort(dealt.WildCards.begin(), dealt.WildCards.end());
    }
    for (std::size_t seat = 0; seat < 3; ++seat) {
        const auto first = deck.begin() + static_cast<std::ptrdiff_t>(seat) * kHandSize;
        dealt.Hands[seat].assign(first, first + kHandSize);
    }
    std::copy(deck.end() - 3, deck.end(), dealt.Bottom.begin());
    return dealt;
}

// The landlord is clamped to a seat and starts with 20 cards. toAct_ is declared after landlord_,
// so it is initialized from the already-clamped value.
Table::Table(const DealtHands &dealt, int landlord, std::int64_t baseScore)
    : hands_(dealt.Hands),
      bottom_(dealt.Bottom.begin(), dealt.Bottom.end()),
      wildRank_(dealt.WildRank),
      wildCards_(dealt.WildCards),
      landlord_(std::clamp(landlord, 0, 2)),
      baseScore_(baseScore),
      toAct_(landlord_) {
    auto &hand = hands_[static_cast<std::size_t>(landlord_)];
    hand.insert(hand.end(), bottom_.begin(), bottom_.end());
}

const std::vector<rules::CardCode> &Table::HandOf(int seat) const {
    return hands_[static_cast<std::size_t>(std::clamp(seat, 0, 2))];
}

// A full copy, including every play so far and every seat's card count.
SeatView Table::ViewOf(int seat) const {
    SeatView view;
    view.Seat = std::clamp(seat, 0, 2);
    view.Hand = HandOf(view.Seat);
    view.Landlord = landlord_;
    view.Bottom = bottom_;
    view.WildRank = wildRank_;
    view.WildCards = wildCards_;
    for (std::size_t other = 0; other < 3; ++other) {
        view.CardCounts[other] = static_cast<int>(hands_[other].size());
    }
    view.Plays = plays_;
    view.BaseScore = baseScore_;
    view.Multiplier = multiplier_;
    return view;
}

bool Table::Apply(const Play &play) {
    if (Over()) {
        return false;
    }
    // Built for the seat to act, so the referee judges against the same play to beat that a
    // decider sees.
    const SeatView view = ViewOf(toAct_);
    const PlayToBeat toBeat = PlayToBeatOf(view);
    if (play.IsPass()) {
        // A pass is refused on a free lead, and it must carry kind None.
        if (toBeat.Kind == rules::PlayKind::None || play.Kind != rules::PlayKind::None) {
            return false;
        }
    } else {
        auto &hand = hands_[static_cast<std::size_t>(toAct_)];
        const int wildCount = static_cast<int>(wildCards_.size());
        // The rules library checks the claimed cards and their reading against the actor's hand
        // and the play on the table; nothing changes until the claim passes.
        const rules::ClaimCheck check = rules::CheckPlayClaim(
            ClaimOf(play), {hand, toBeat.Kind, toBeat.Ranks, wildCount, wildRank_});
        if (!check.Ok() || play.Cards.size() != play.Ranks.size()) {
            return false;
        }
        // Removes cards by id, one held card for each played card.
        for (rules::CardCode card : play.Cards) {
            hand.erase(std::find_if(hand.begin(), hand.end(), [&](rules::CardCode held) {
                return rules::CardIdOf(held) == rules::CardIdOf(card);
            }));
        }
        ++playsMade_[static_cast<std::size_t>(toAct_)];
        // A soft bomb doubles the multiplier; a hard bomb or the rocket multiplies it by 4 in a
        // wild game and by 2 otherwise.
        if (play.Kind == rules::PlayKind::SoftBomb) {
            multiplier_ *= 2;
        } else if (play.Kind == rules::PlayKind::HardBomb || play.Kind == rules::PlayKind::Rocket) {
            multiplier_ *= wildCount > 0 ? 4 : 2;
        }
        if (hand.empty()) {
            winner_ = toAct_;
        }
    }
    // Passes are recorded too, since PlayToBeatOf reads past them to find the play to beat.
    plays_.push_back({toAct_, play});
    toAct_ = NextSeat(toAct_);
    return true;
}

// Sweeps count only once the game is over: the landlord going out before either farmer plays, or a
// farmer going out while the landlord has made just one play. Each doubles the result; for
// example, one hard bomb in a wild game and then a sweep gives 4 × 2 = 8.
std::int64_t Table::Multiplier() const {
    if (!Over()) {
        return multiplier_;
    }
    const int farmerA = NextSeat(landlord_);
    const int farmerB = NextSeat(farmerA);
    const bool swept = winner_ == landlord_ && playsMade_[static_cast<std::size_t>(farmerA)] == 0 &&
                       playsMade_[static_cast<std::size_t>(farmerB)] == 0;
    const bool wasSwept =
        winner_ != landlord_ && playsMade_[static_cast<std::size_t>(landlord_)] == 1;
    return multiplier_ * (swept ? 2 : 1) * (wasSwept ? 2 : 1);
}

std::array<std::int64_t, 3> Table::Points() const {
    std::array<std::int64_t, 3> points{};
    if (!Over()) {
        return points;
    }
    // The landlord takes or pays twice the stake and each farmer the opposite of one stake, so the
    // points sum to zero. For example, base 3 and multiplier 4 make a stake of 12: a winning
    // landlord gets +24 and each farmer -12.
    const std::int64_t stake = baseScore_ * Multiplier();
    const std::int64_t sign = winner_ == landlord_ ? 1 : -1;
    for (int seat = 0; seat < 3; ++seat) {
        points[static_cast<std::size_t>(seat)] =
            seat == landlord_ ? 2 * sign * stake : -sign * stake;
    }
    return points;
}

}  // namespace tw::bot
