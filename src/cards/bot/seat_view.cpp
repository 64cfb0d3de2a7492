// Levels by name, the checks of a view, the play it must beat, claims and hand strength.
#include <algorithm>
#include <array>

#include "bot.h"
#include "sampling.h"

namespace tw::bot {

namespace {

// Indexed by Level value: ParseLevel returns a name's position and LevelName reads it back, so
// this order must match the enum.
constexpr std::array<std::string_view, 3> kLevelNames = {"easy", "normal", "hard"};

// A card counts only if it is wild or natural and its rank lies between the lowest rank and the
// big joker.
bool IsCardOnScale(rules::CardCode card) {
    const int rank = rules::RankOf(card);
    return (rules::IsWild(card) || rules::IsNatural(card)) && rank >= rules::kLowestRank &&
           rank <= rules::kBigJokerRank;
}

bool AllOnScale(const std::vector<rules::CardCode> &cards) {
    return std::all_of(cards.begin(), cards.end(), IsCardOnScale);
}

// Plays come from outside (a server's report, a request): a kind or a reading rank off the
// rules' scales would reach their tables.
bool IsKnownKind(rules::PlayKind kind) {
    // Relies on kinds being numbered contiguously from None to RocketWithTwo; any number outside
    // that range is refused.
    const int number = rules::KindNumber(kind);
    return number >= rules::KindNumber(rules::PlayKind::None) &&
           number <= rules::KindNumber(rules::PlayKind::RocketWithTwo);
}

bool AllRanksOnScale(const std::vector<std::int16_t> &ranks) {
    return std::all_of(ranks.begin(), ranks.end(), [](std::int16_t rank) {
        return rank >= rules::kLowestRank && rank <= rules::kBigJokerRank;
    });
}

bool IsSeat(int seat) {
    return seat >= 0 && seat < 3;
}

}  // namespace

// Matches exactly, case included; any other text gives nullopt.
std::optional<Level> ParseLevel(std::string_view text) {
    for (std::size_t k = 0; k < kLevelNames.size(); ++k) {
        if (text == kLevelNames[k]) {
            return static_cast<Level>(k);
        }
    }
    return std::nullopt;
}

std::string_view LevelName(Level level) {
    const auto index = static_cast<std::size_t>(level);
    // An out-of-range level falls back to the name normal instead of indexing past the table.
    return index < kLevelNames.size() ? kLevelNames[index] : std::string_view("normal");
}

// Walks back over passes to the latest real play. If that play is the viewer's own, both other
// seats passed on it, so the viewer leads freely and the result keeps its default. For example, A
// plays a pair, B and C pass, and A is to act: there is nothing to beat.
PlayToBeat PlayToBeatOf(const SeatView &view) {
    PlayToBeat toBeat;
    for (auto turn = view.Plays.rbegin(); turn != view.Plays.rend(); ++turn) {
        if (turn->Move.IsPass()) {
            continue;
        }
        if (turn->Seat != view.Seat) {
            toBeat.Kind = turn->Move.Kind;
            toBeat.Ranks = turn->Move.Ranks;
            toBeat.Seat = turn->Seat;
        }
        break;
    }
    return toBeat;
}

// The cheap bounds checks come first, so the later index by view.Seat and the card arithmetic in
// KnowledgeOf never see out-of-range values.
bool IsConsistent(const SeatView &view) {
    if (!IsSeat(view.Seat) || view.Landlord < -1 || view.Landlord > 2 ||
        view.Hand.size() > static_cast<std::size_t>(rules::kMaxCards) ||
        view.WildCards.size() > static_cast<std::size_t>(rules::kMaxWildCards) ||
        view.Bottom.size() > 3 || !AllOnScale(view.Hand) || !AllOnScale(view.Bottom)) {
        return false;
    }
    // The wild rank is checked only when wild cards exist, as KnowledgeOf ignores it otherwise.
    if (!view.WildCards.empty() &&
        (view.WildRank < rules::kLowestRank || view.WildRank > rules::kTwoRank)) {
        return false;
    }
    for (int count : view.CardCounts) {
        if (count < 0 || count > rules::kMaxCards) {
            return false;
        }
    }
    // The seat's own card count must agree with its hand, or the split of unseen cards would be
    // off.
    if (view.CardCounts[static_cast<std::size_t>(view.Seat)] !=
        static_cast<int>(view.Hand.size())) {
        return false;
    }
    // Each turn needs a seat, one reading rank per card, a known kind and ranks, and it must be a
    // pass exactly when its kind is None.
    for (const Turn &turn : view.Plays) {
        if (!IsSeat(turn.Seat) || turn.Move.Cards.size() != turn.Move.Ranks.size() ||
            turn.Move.Cards.size() > static_cast<std::size_t>(rules::kMaxCards) ||
            !AllOnScale(turn.Move.Cards) || !IsKnownKind(turn.Move.Kind) ||
            !AllRanksOnScale(turn.Move.Ranks) ||
            (turn.Move.IsPass() != (turn.Move.Kind == rules::PlayKind::None))) {
            return false;
        }
    }
    // With no landlord yet the play phase has not started, so any recorded play makes the view
    // inconsistent.
    if (view.Landlord < 0) {
        return view.Plays.empty();
    }
    // Last comes the card arithmetic: no rank may be seen more often than the deck holds, and the
    // hidden counts must fill the unseen pool exactly.
    return KnowledgeOf(view).Valid;
}

rules::PlayClaim ClaimOf(const Play &play) {
    rules::PlayClaim claim;
    claim.kind = play.Kind;
    // The count is the smallest of the card count, the rank count and kMaxCards, so no claim array
    // is overrun.
    const std::size_t count = std::min(
        {play.Cards.size(), play.Ranks.size(), static_cast<std::size_t>(rules::kMaxCards)});
    claim.count = static_cast<std::int16_t>(count);
    for (std::size_t p = 0; p < count; ++p) {
        const rules::CardCode card = play.Cards[p];
        claim.cardIds[p] = static_cast<std::uint8_t>(rules::CardIdOf(card));
        claim.ranks[p] = play.Ranks[p];
        // Each wild card, up to kMaxWildCards of them, also gets a record: its reading rank in the
        // high four bits and its suit bits in the low four, then its natural rank, wild flag and
        // id.
        if (rules::IsWild(card) && claim.wildCount < rules::kMaxWildCards) {
            claim.wildRecords[static_cast<std::size_t>(claim.wildCount++)] = {
                static_cast<std::uint8_t>(((play.Ranks[p] & 15) << 4) |
                                          (rules::SuitBitOf(card) & 15)),
                static_cast<std::uint8_t>(rules::RankOf(card)),
                static_cast<std::uint8_t>(rules::WildFlagOf(card)),
                static_cast<std::uint8_t>(rules::CardIdOf(card))};
        }
    }
    return claim;
}

// Points per card are wild 3, big joker 4, small joker 3, two 2 and ace 1, plus 4 for each rank
// from lowest to two held four times. For example, a big joker, two twos and four nines give 4 + 2
// + 2 + 4 = 12. Wild cards sit in slot 0, so they never complete a four of their rank.
int HandStrength(const std::vector<rules::CardCode> &hand) {
    int strength = 0;
    const Counts counts = CountsOf(hand);
    for (rules::CardCode card : hand) {
        if (rules::IsWild(card)) {
            strength += 3;
            continue;
        }
        switch (rules::RankOf(card)) {
            case rules::kBigJokerRank:
                strength += 4;
                break;
            case rules::kSmallJokerRank:
                strength += 3;
                break;
            case rules::kTwoRank:
                strength += 2;
                break;
            case rules::kAceRank:
                strength += 1;
                break;
            default:
                break;
        }
    }
    for (int rank = rules::kLowestRank; rank <= rules::kTwoRank; ++rank) {
        if (counts[static_cast<std::size_t>(rank)] == 4) {
            strength += 4;
        }
    }
    return strength;
}

}  // namespace tw::bot
