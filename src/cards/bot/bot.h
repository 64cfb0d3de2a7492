// The decisions of one seat (call, bid, kick, play) from what that seat may know.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "cards/rules/card.h"
#include "cards/rules/play_claim.h"
#include "cards/rules/reading.h"

namespace tw::bot {

enum class Level { Easy, Normal, Hard };

// "easy", "normal", "hard"; nothing for any other text.
std::optional<Level> ParseLevel(std::string_view text);
std::string_view LevelName(Level level);

enum class LandlordStage { Call, Points };

// A play as it goes on the table: the cards in reading order and the rank each is read as
// (a natural card at its own rank, a wild card at the rank it stands for). No cards: a pass.
struct Play {
    rules::PlayKind Kind = rules::PlayKind::None;
    std::vector<rules::CardCode> Cards;
    std::vector<std::int16_t> Ranks;

    bool IsPass() const { return Cards.empty(); }
    bool operator==(const Play &) const = default;
};

// One turn of the play phase: a play or a pass of a seat.
struct Turn {
    int Seat = 0;
    Play Move;
};

// One answer of the landlord stage. Call: Value 1 called, 0 passed. Bid: the points, 0 a pass.
// Kick: the level offered (1..4), Made whether the seat took it.
struct StageAnswer {
    enum class Kind { Call, Bid, Kick };
    Kind Action = Kind::Call;
    int Seat = 0;
    int Value = 0;
    bool Made = false;
};

// Everything one seat may know, and nothing more: the other seats' cards have no place here.
// Seats are the table's 0..2; turns go from seat s to seat (s + 2) % 3.
struct SeatView {
    int Seat = 0;
    std::vector<rules::CardCode> Hand;
    int Landlord = -1;                       // -1 while the landlord stage runs
    std::vector<rules::CardCode> Bottom;     // empty until shown
    int WildRank = 0;                        // 0 in a game without wild cards
    std::vector<rules::CardCode> WildCards;  // the wild cards the deal named, 0..4
    std::array<int, 3> CardCounts{17, 17, 17};
    std::vector<Turn> Plays;  // every play and pass so far, in order
    std::int64_t BaseScore = 0;
    std::int64_t Multiplier = 1;
    LandlordStage Stage = LandlordStage::Call;
    std::vector<StageAnswer> StageHistory;
};

// The seat that plays after `seat`.
constexpr int NextSeat(int seat) {
    return (seat + 2) % 3;
}

// A view a decision can work from: seats in range, counts that add up with the hand, the
// bottom and the plays, cards on the 54-card scale. Decisions on any other view fall back to
// the simplest legal answer.
bool IsConsistent(const SeatView &view);

// The play this seat must beat: the last play, unless it was its own (or there is none), when
// the seat leads freely and the kind is None.
struct PlayToBeat {
    rules::PlayKind Kind = rules::PlayKind::None;
    std::vector<std::int16_t> Ranks;
    int Seat = -1;
};
PlayToBeat PlayToBeatOf(const SeatView &view);

// Every play this seat may make now: each kind of play its hand forms (wild cards read each
// useful way), legal against the play to beat, and the pass where a pass is allowed (first).
std::vector<Play> LegalPlays(const SeatView &view);

// The claim a seat sends for a play, as the referee checks it.
rules::PlayClaim ClaimOf(const Play &play);

// The decisions. `seed` makes each one reproducible; the same view, level and seed always give
// the same answer.
bool DecideCall(const SeatView &view, Level level, std::uint32_t seed);
// 0 (pass), or 10, 20 or 30 above every bid so far.
int DecideBid(const SeatView &view, Level level, std::uint32_t seed);
// Whether to make the kick of `kickLevel` (1..4) offered to this seat.
bool DecideKick(const SeatView &view, int kickLevel, Level level, std::uint32_t seed);
Play DecidePlay(const SeatView &view, Level level, std::uint32_t seed);
// Every play this seat may make now, best first at this level: the first is DecidePlay's. The
// easy level and a view the decisions cannot read give their one play.
std::vector<Play> RankPlays(const SeatView &view, Level level, std::uint32_t seed);

// The chance that this seat's side wins the game after each of `plays` (plays of this view, a
// pass included), weighed as the level weighs its decisions: over the same deals of the unseen
// cards, by playouts or, once few cards are left, by exact search. One number in 0..1 per
// play; nothing for the easy level or a view the decisions cannot read.
std::vector<double> WinChances(const SeatView &view, const std::vector<Play> &plays, Level level,
                               std::uint32_t seed);
// Jokers, 2s, aces, wild cards and bombs count towards a hand's strength (the easy level's
// measure for calling, bidding and kicking).
int HandStrength(const std::vector<rules::CardCode> &hand);

}  // namespace tw::bot
