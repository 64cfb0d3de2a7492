// The landlord stage: the call-landlord prompts and reports (MsgType 3 from
// the server), points bidding (MsgType 4), and the answers of both (MsgType 3
// from the client).
#pragma once

#include <array>
#include <cstdint>

#include "net/protocol/deal_messages.h"
#include "net/protocol/packet.h"

namespace tw::protocol {

// Where the bottom cards start in a call-stage and a points-bidding message.
inline constexpr std::size_t kBottomCardsAt = 16;

// Server -> client, MsgType 3.
//   6        seat mask of the seat asked to answer next (with byte 15)
//   9        seat mask of the seat whose action is reported; the landlord in
//            a bottom-card message
//   11       that seat's action: 16 called (it is landlord), 1 passed, else none
//   13       1 = bottom-card message (bytes 16..27 valid)
//   15       0 nobody asked; 250 everybody passed (a new deal follows); any
//            other value asks the seat in byte 6, bit 0x10 = the call buttons
//            get their pictures
//   16 + 4c  c = 0..2: bottom card c, little-endian
//   28..31   base score, big-endian, top bit clear (with byte 11 = 16)
struct CallStage {
    static constexpr std::size_t kReportedSeatAt = 9;
    static constexpr std::size_t kActionAt = 11;
    static constexpr std::size_t kBottomCardFlagAt = 13;
    static constexpr std::size_t kPromptAt = kSubCodeAt;
    static constexpr std::size_t kBottomCardsAt = protocol::kBottomCardsAt;
    static constexpr std::size_t kBaseScoreAt = 28;

    static constexpr std::uint8_t kCalled = 16;
    static constexpr std::uint8_t kPassed = 1;
    static constexpr std::uint8_t kAsk = 0x11;           // ask, with the button pictures
    static constexpr std::uint8_t kWithPictures = 0x10;  // bit of a prompt: load the pictures
    static constexpr std::uint8_t kEverybodyPassed = 250;

    std::uint8_t AskedSeatMask = 0;
    std::uint8_t ReportedSeatMask = 0;
    std::uint8_t Action = 0;
    bool BottomCardMessage = false;
    std::uint8_t Prompt = 0;
    std::array<WireCard, kBottomCards> BottomCards{};
    std::uint32_t BaseScore = 0;

    Packet Encode() const;
    static CallStage Decode(const Packet &packet);
};

// Server -> client, MsgType 4.
//   6        phase 0: the seat whose bid is reported; phase 1: the landlord;
//            phase 2: the first bidder
//   11       the bid in points: 10, 20, 30, or 0 = pass (phase 2: unused)
//   15       phase: 0 a bid is reported and the seat after it bids next,
//            1 bidding over and the landlord known, 2 bidding starts
//   16 + 4c  phase 1: bottom card c = 0..2, little-endian
// A bid other than 0, 10, 20, 30 is malformed.
struct PointsBidding {
    static constexpr std::size_t kPointsAt = 11;
    static constexpr std::size_t kPhaseAt = kSubCodeAt;
    static constexpr std::size_t kBottomCardsAt = protocol::kBottomCardsAt;

    static constexpr std::uint8_t kReported = 0;
    static constexpr std::uint8_t kLandlordKnown = 1;
    static constexpr std::uint8_t kStarts = 2;

    std::uint8_t SeatMask = 0;
    std::uint8_t Points = 0;
    std::uint8_t Phase = 0;
    std::array<WireCard, kBottomCards> BottomCards{};

    Packet Encode() const;
    static PointsBidding Decode(const Packet &packet);
};

// Client -> server, MsgType 3 answering a call prompt.
//   6    the sender's seat mask
//   15   16 = call, 1 = pass; anything else is malformed
struct CallAnswer {
    static constexpr std::size_t kAnswerAt = kSubCodeAt;

    std::uint8_t SeatMask = 0;
    bool Called = false;

    Packet Encode() const;
    static CallAnswer Decode(const Packet &packet);
};

// Client -> server, MsgType 3 carrying a points bid.
//   6    the sender's seat mask
//   11   10, 20, 30, or 0 = pass; anything else is malformed
//   15   0 (any other value makes the packet a call answer)
struct PointsBid {
    static constexpr std::size_t kPointsAt = 11;

    std::uint8_t SeatMask = 0;
    std::uint8_t Points = 0;

    Packet Encode() const;
    static PointsBid Decode(const Packet &packet);
};

// True for the bids a seat may name: 0 (pass), 10, 20, 30.
constexpr bool IsPointsValue(int points) {
    return points == 0 || points == 10 || points == 20 || points == 30;
}

}  // namespace tw::protocol
