// One game at a table of three seats, from the deal to the score sheet: the
// landlord stage, kicks, refereed plays and scoring. No sockets and no clock:
// the owner feeds it packets and time-outs and routes what it sends.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cards/bot/bot.h"
#include "cards/rules/reading.h"
#include "deck.h"
#include "net/protocol/packet.h"
#include "net/protocol/score_messages.h"
#include "scoring.h"

namespace tw::server {

enum class LandlordStage { Call, Points };

struct GameRules {
    LandlordStage Stage = LandlordStage::Call;
    bool Kicks = true;
    std::int64_t CallBaseScore = 10;  // the base score of a called landlord
    std::chrono::seconds TurnTime{20};
};

// How long each prompt lasts on the client's clock.
inline constexpr std::chrono::seconds kCallPromptTime{10};
inline constexpr std::chrono::seconds kKickPromptTime{10};
inline constexpr std::chrono::seconds kBidPromptTime{20};

enum class Phase { Calling, Bidding, Kicking, Playing, Redeal, Over };

enum class PromptKind { None, Call, Bid, Kick, Play };

struct Prompt {
    PromptKind Kind = PromptKind::None;
    int Seat = -1;
    int KickLevel = 0;
    std::chrono::seconds Time{0};
    // Changes with every prompt, so that a time-out armed for an earlier
    // prompt can tell that it is stale.
    std::uint32_t Serial = 0;
};

struct SeatAccount {
    std::int64_t Gold = 0;
    std::int64_t Points = 0;
};

struct GameOutcome {
    int Landlord = -1;
    int Winner = -1;  // the seat that played its last card
    ScoreInput Input;
    ScoreResult Score;
    bool LandlordSwept = false;
    bool LandlordWasSwept = false;
};

inline constexpr std::uint8_t SeatMask(int seat) {
    return static_cast<std::uint8_t>(1u << seat);
}

// The prompt as the log names it: "call prompt", "bid prompt", "kick offer
// (level 2)", "play turn".
std::string PromptName(const Prompt &prompt);

// An answer to a prompt of that kind as the log names it ("pass", "call",
// "bid 20", "decline", "kick", "play of 2 cards (kind 2)"). Only for an
// answer the referee has accepted; anything else reads "malformed".
std::string MoveName(PromptKind kind, const protocol::Packet &packet);

class TableGame {
public:
    // seat 0..2; the packet is for that seat's player alone.
    using Send = std::function<void(int seat, const protocol::Packet &packet)>;
    using Log = std::function<void(const std::string &line)>;

    TableGame(GameRules rules, Send send, Log log);

    // Deals and opens the landlord stage. The accounts are the players' gold
    // and points before the game (for the cap and the levels).
    void Start(const DealtCards &dealt, const std::array<SeatAccount, 3> &accounts,
               std::uint32_t gameNumber);

    // A packet from a seat (MsgTypes 2, 3 and 7). False when it was rejected:
    // not that seat's turn, malformed, or an illegal play; nothing changed.
    bool Handle(int seat, const protocol::Packet &packet);

    // The move the server makes for a seat whose time ran out: pass, bid
    // nothing, decline, or lead the lowest single card.
    protocol::Packet DefaultMove(int seat) const;

    Phase CurrentPhase() const { return phase_; }
    const Prompt &Pending() const { return prompt_; }
    const GameOutcome &Outcome() const { return outcome_; }

    // What a seat may know and what the bots and the checks read.
    const std::vector<rules::CardCode> &HandOf(int seat) const {
        return hands_[static_cast<std::size_t>(seat)];
    }
    int Landlord() const { return landlord_; }
    int WildRank() const { return wildRank_; }
    int WildCardCount() const { return wildCount_; }
    int HighestBid() const { return highestBid_; }
    // The base score of this game: the called landlord's, or the highest bid.
    std::int64_t BaseScore() const;
    bool IsFreeLead() const { return lastKind_ == rules::PlayKind::None; }
    rules::PlayKind LastKind() const { return lastKind_; }
    const std::vector<std::int16_t> &LastRanks() const { return lastRanks_; }
    int LastPlayer() const { return lastPlayer_; }
    const std::vector<rules::CardCode> &PlayedCards() const { return played_; }
    const std::array<rules::CardCode, kBottomSize> &Bottom() const { return bottom_; }
    std::int64_t Multiplier() const { return multiplier_; }
    const GameRules &Rules() const { return rules_; }
    std::uint32_t GameNumber() const { return gameNumber_; }
    const std::vector<rules::CardCode> &WildCards() const { return wildCards_; }
    // What every seat has seen so far: each answer of the landlord stage and each play or pass,
    // in order (the bots' view of the game is built from these).
    const std::vector<bot::StageAnswer> &StageAnswers() const { return stageAnswers_; }
    const std::vector<bot::Turn> &Turns() const { return turns_; }

private:
    bool HandleCall(int seat, const protocol::Packet &packet);
    bool HandleBid(int seat, const protocol::Packet &packet);
    bool HandleKick(int seat, const protocol::Packet &packet);
    bool HandlePlay(int seat, const protocol::Packet &packet);
    bool Reject(int seat, const std::string &why);

    void Broadcast(const protocol::Packet &packet);
    void Ask(PromptKind kind, int seat, std::chrono::seconds time, int kickLevel = 0);
    void TakeBottom(int landlord);
    void StartKicks();
    void NextKickOffer(int reportedSeat, std::uint8_t answer);
    void StartPlay();
    void Finish(int winner);

    GameRules rules_;
    Send send_;
    Log log_;

    Phase phase_ = Phase::Over;
    Prompt prompt_;
    std::uint32_t serial_ = 0;
    std::uint32_t gameNumber_ = 0;
    std::array<SeatAccount, 3> accounts_{};
    std::array<std::vector<rules::CardCode>, 3> hands_;
    std::array<rules::CardCode, kBottomSize> bottom_{};
    int wildRank_ = 0;
    int wildCount_ = 0;
    std::vector<rules::CardCode> wildCards_;
    std::vector<bot::StageAnswer> stageAnswers_;
    std::vector<bot::Turn> turns_;

    int landlord_ = -1;
    int passes_ = 0;  // call stage: passes so far; bidding: answers so far
    int highestBid_ = 0;
    int highestBidder_ = -1;

    // Kicks: pending offers of the current round, the round, kicks made.
    std::vector<int> kickQueue_;
    int kickRound_ = 0;
    std::array<int, 3> kicks_{};

    rules::PlayKind lastKind_ = rules::PlayKind::None;
    std::vector<std::int16_t> lastRanks_;
    int lastPlayer_ = -1;
    int current_ = -1;
    std::array<int, 3> playsMade_{};
    std::int64_t multiplier_ = 1;
    std::vector<rules::CardCode> played_;
    GameOutcome outcome_;
};

}  // namespace tw::server
