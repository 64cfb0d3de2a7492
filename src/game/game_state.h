// The state of the current game: one hand record per table position, the
// bidding and scoring values, the wild cards, the prompt flags and clocks.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tw::game {

inline constexpr int kSeats = 3;
inline constexpr int kMaxCards = 20;
inline constexpr int kBidButtons = 4;  // btnJiaofen: 10, 20, 30 points, pass

// The tool buttons AnNiu(0..8) whose ButtonLocked flag the game reads.
inline constexpr int kToolButtons = 9;
inline constexpr int kContinueButton = 2;  // continue / start the next game
inline constexpr int kScoreButton = 5;     // the score sheet of the last game
inline constexpr int kHistoryButton = 6;   // the game records of this table

struct Point {
    int X = 0;
    int Y = 0;
    friend bool operator==(const Point &, const Point &) = default;
};

struct CardSlot {
    std::uint32_t Code = 0;  // CardCode
    std::int16_t Slot = -1;  // index of the card picture that shows it, -1 = none
};

struct HandRecord {
    std::string LoginId;
    double ScoreChange = 0;
    std::uint8_t SeatBit = 0;
    bool IsLandlord = false;
    Point PlayAnchor1;
    Point PlayAnchor2;
    std::array<CardSlot, kMaxCards> Cards{};
    std::int16_t CardCount = 0;
    std::int16_t KickLevel = 0;
};

// The profile of the player in one seat.
struct PlayerInfo {
    std::string Nickname;
    std::string AvatarCode;
    std::uint8_t Gender = 0;  // not 0 = male
    std::string Residence;
    double Points = 0;
    double Credit = 0;
    double Gold = 0;
    std::string LevelTitle;
    std::int32_t Logins = 0;
    std::int32_t Drops = 0;
    std::int32_t Wins = 0;
    std::int32_t Losses = 0;
    std::string Title;
    std::string VoiceCode1;
    std::string VoiceCode2;
    std::uint8_t VoiceByte = 0;  // set by the bidding: 3 male, 2 female
};

// One game, from the deal to the score sheet: the stakes, the wild cards,
// the bombs, the last play on the table and whose turn it is. The resets
// between games clear part of it (see ResetTable and ResetGame); the rest is
// set anew before it is read: the multiplier by the landlord stage, the wild
// cards, the back style and the call and sort flags by the deal, the turn
// flags by the play prompt that owns them (closed by the reset), and the last
// play's ranks count only up to LastPlayCount, which the reset clears.
struct RoundState {
    std::int32_t BaseScore = 0;
    std::int32_t Multiplier = 0;
    std::int64_t WildCard = -1;  // the wild card as dealt; -1 after a reset
    std::int16_t WildCardCount = 0;
    std::array<std::uint32_t, 4> WildCards{};
    // Element 0 counts the used elements after it; then (kind, rank) pairs.
    std::array<std::int16_t, 41> BombList{};
    std::array<std::int16_t, 2> ShownCardBase{};
    std::array<double, kSeats> FinalScores{};
    std::int16_t LastSpeaker = 0;
    std::int16_t OfferedKick = 0;
    // The bottom cards have gone to the landlord in this game.
    bool BottomCardsAdded = false;
    // The card-back style chosen at the deal: 0 light, 1 dark.
    int BackStyle = 0;
    int LastPlayKind = 0;
    std::int16_t LastPlayCount = 0;
    std::array<std::int16_t, kMaxCards> LastPlayRanks{};
    std::int16_t LastPlayer = -1;

    bool CallAnswered = false;
    bool AwaitingCall = false;
    // The local player's play turn: the turn is the local player's, and the
    // play buttons wait for an answer.
    bool MyTurn = false;
    bool AwaitingMyPlay = false;
    // Which arrangement the sort button applies next: true after the deal.
    bool RankArranged = true;
};

// Who sits at the table, by table position, and what the sitting has added
// up over its games.
struct SeatState {
    std::array<HandRecord, kSeats> Hands{};
    std::array<PlayerInfo, kSeats> Players{};
    std::array<double, kSeats> RunTotals{};
    std::int16_t GamesPlayed = 0;
    std::int16_t SeatedCount = 0;
    std::int16_t SeatMessageCount = 0;
    bool LeaveOnContinue = false;
};

// The turn and start clocks, their time-outs and the boss key's hold on them.
struct ClockState {
    std::int16_t TurnSeconds = 0;
    bool MyPlayClock = false;
    // Seconds a turn lasts; the login result sets it.
    int TurnTime = 20;
    // The turn time of the last login result, 20 before any login.
    int LoginTurnTime = 20;
    std::int16_t TimeoutCount = 0;
    int IdleLimit = 0;
    bool HiddenStopsTimeouts = false;  // hidden by key: time-outs are not counted
    bool HiddenShortensTurn = false;   // hidden by key: a login sets TurnTime to 2
};

struct GameState {
    RoundState round;
    SeatState seats;
    ClockState clocks;
    // The tool buttons' locks, which outlast a game.
    std::array<bool, kToolButtons> ButtonLocked{};

    bool GameInProgress = false;
    bool TableReset = false;
    bool ReadyPressed = false;
    // Top line of the unselected cards of the local hand, in pixels.
    int HandTop = 0;
};

// The index of the highest set bit: 0 for 0 and 1, 1 for 2, 2 for 4.
constexpr int HighBit(std::uint32_t value) {
    int bit = 0;
    while (value > 1) {
        value /= 2;
        ++bit;
    }
    return bit;
}

// The table position of a seat mask, seen from the own seat: 0 is the local
// player, and the player after position v is (v + 2) mod 3.
constexpr int ViewPosOf(std::uint32_t seatMask, std::uint32_t ownSeatMask) {
    return (HighBit(seatMask) - HighBit(ownSeatMask) + 3) % 3;
}

// The local player's seat mask.
inline std::uint8_t OwnSeatMask(const GameState &game) {
    return game.seats.Hands[0].SeatBit;
}

// The table position of a seat mask as this table sees it.
inline int ViewPosOfSeat(const GameState &game, std::uint32_t seatMask) {
    return ViewPosOf(seatMask, OwnSeatMask(game));
}

}  // namespace tw::game
