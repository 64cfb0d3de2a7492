// One simulated person at a table, as the load generator plays it: what it
// makes of each packet from the table server and the answer it gives. No
// sockets and no clock, so that a test can seat three of them at a game.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "cards/rules/card.h"
#include "cards/rules/reading.h"
#include "net/protocol/packet.h"
#include "platform/text_codec.h"

namespace tw::loadgen {

// What one packet meant to the player.
enum class Event {
    None,
    Seated,   // a seat message about the player's own seat (its gold is in OwnGold)
    Dealt,    // a deal: a new game, or the same game dealt again after three passes
    Redeal,   // everybody passed: the next deal belongs to the same game
    Sheet,    // the score sheet: the game is over
    Removed,  // the server sent the player away from the table
};

struct Reaction {
    Event What = Event::None;
    // The answer to a prompt, without the session tag (the connection stamps it).
    std::optional<protocol::Packet> Answer;
};

// A score sheet as the player saw it.
struct SheetSeen {
    std::array<std::uint8_t, 3> SeatMasks{};
    std::array<std::int64_t, 3> Finals{};
    std::int64_t OwnFinal = 0;
    std::uint32_t GameNumber = 0;  // the table's count of games, as the deal carried it
    // What the finals leave out: the sheet's finals and the tax sum to zero.
    std::int64_t Tax() const { return -(Finals[0] + Finals[1] + Finals[2]); }
};

class LoadPlayer {
public:
    // The player reads the names of the table through the codec, which must
    // outlive it.
    LoadPlayer(std::uint32_t seed, const platform::GbkCodec &codec)
        : codec_(&codec), random_(seed) {}

    // Reads one packet from the server; throws protocol::MalformedPacket on a
    // packet its decoder refuses. The answer to a sheet is "ready".
    Reaction Receive(const protocol::Packet &packet);

    std::uint8_t OwnSeatMask() const { return ownMask_; }
    std::uint64_t OwnGold() const { return ownGold_; }
    const SheetSeen &LastSheet() const { return sheet_; }
    // The table's number of the game last dealt.
    std::uint32_t GameNumber() const { return gameNumber_; }
    const std::vector<rules::CardCode> &Hand() const { return hand_; }
    // The play to beat as the player reads it: its kind (None on a free
    // lead) and the ranks read, wild cards at the ranks they stand for.
    rules::PlayKind TableKind() const { return lastKind_; }
    const std::vector<std::int16_t> &TableRanks() const { return lastRanks_; }
    // Login ids of the seats, by seat index (empty: nobody known there).
    const std::array<std::string, 3> &SeatIds() const { return seatIds_; }
    // Forgets the table, as after a lost connection.
    void LeaveTable();

private:
    protocol::Packet PlayAnswer();
    std::optional<protocol::Packet> PlayOf(std::vector<rules::CardCode> cards,
                                           rules::PlayKind wanted) const;
    bool Chance(int percent);

    const platform::GbkCodec *codec_;
    std::mt19937 random_;
    std::uint8_t ownMask_ = 0;
    std::uint64_t ownGold_ = 0;
    std::array<std::string, 3> seatIds_;
    std::vector<rules::CardCode> hand_;
    int wildRank_ = 0;
    int wildCount_ = 0;
    rules::PlayKind lastKind_ = rules::PlayKind::None;
    std::vector<std::int16_t> lastRanks_;
    int highestBid_ = 0;
    std::uint32_t gameNumber_ = 0;
    SheetSeen sheet_;
};

// The seat index of a one-bit seat mask (1, 2, 4), -1 for anything else.
int SeatOfMask(std::uint8_t mask);

}  // namespace tw::loadgen
