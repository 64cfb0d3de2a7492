// A game's deal read back from its log: a log of a called game after a
// redeal, with two wild cards (one played under another reading), the
// landlord's bottom cards partly played; and the logs that give no deal.
#include "records/deal_from_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <variant>
#include <vector>

#include "cards/rules/deck.h"
#include "net/protocol/bidding_messages.h"
#include "net/protocol/deal_messages.h"
#include "net/protocol/play_messages.h"
#include "net/protocol/score_messages.h"

namespace tw::records {
namespace {

using protocol::WireCard;

// Builds one game log by hand from encoded protocol packets and checks what DealFromLog rebuilds
// from it. It then damages copies of that log, one fault at a time, and checks that the error text
// names the fault. CalledGame is the shared log: a deal ended by everybody passing, a second deal,
// the call stage, the bottom cards, two plays, and a score sheet that reveals the other two seats.
// Card builds every card code the same way, passing 1 for the two wild ids and 0 otherwise, so
// tests can compare whole codes. DealFromLog returns a variant holding a LoggedDeal on success and
// a message string otherwise.
constexpr int kWildA = 16;  // in the logged seat's hand
constexpr int kWildB = 18;  // in seat 0's, played as another rank

// Only the wild argument differs from the natural card, so Card(kWildB) equals only another
// Card(kWildB).
WireCard Card(int id) {
    const rules::CardCode natural = rules::NaturalCard(id);
    const bool wild = id == kWildA || id == kWildB;
    return rules::MakeCard(id, wild ? 1 : 0, rules::RankOf(natural), rules::SuitBitOf(natural));
}

// Half-open range: Range(17, 34) gives the 17 ids 17 through 33.
std::vector<int> Range(int from, int to) {
    std::vector<int> ids(static_cast<std::size_t>(to - from));
    std::iota(ids.begin(), ids.end(), from);
    return ids;
}

// Sorted, so a hand can be compared with a Range whatever order the deal stored its cards in.
std::vector<int> Ids(const std::vector<rules::CardCode> &cards) {
    std::vector<int> ids;
    for (const rules::CardCode card : cards) {
        ids.push_back(rules::CardIdOf(card));
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Time and tick are zero, since nothing in these tests depends on them.
GameLogRecord Received(const protocol::Packet &packet) {
    return {RecordKind::Received, 0, 0, packet};
}

// The logged seat receives protocol::kDealtCards consecutive ids starting at firstId. Both deals
// name the same two wild cards.
protocol::Packet DealOf(int firstId) {
    protocol::Deal deal;
    deal.SeatMask = 2;
    for (int i = 0; i < protocol::kDealtCards; ++i) {
        deal.Hand[static_cast<std::size_t>(i)] = Card(firstId + i);
    }
    deal.WildCard = Card(kWildA);
    deal.WildCardCount = 2;
    deal.WildCards = {Card(kWildA), Card(kWildB)};
    return deal.Encode();
}

// Seat 1 (mask 2) is logged and holds 0..16; seat 0 holds 17..33, seat 2
// 34..50 and takes the bottom 51, 52, 53 as the called landlord.
GameLog CalledGame() {
    GameLog log;
    // A first deal that nobody called.
    log.Records.push_back(Received(DealOf(30)));
    // The first deal starts at 30, but the test expects hand 0..16, so only the deal after
    // everybody passed counts.
    protocol::CallStage passed;
    passed.Prompt = protocol::CallStage::kEverybodyPassed;
    log.Records.push_back(Received(passed.Encode()));
    log.Records.push_back(Received(DealOf(0)));
    protocol::CallStage ask;
    ask.AskedSeatMask = 4;
    ask.Prompt = protocol::CallStage::kAsk;
    log.Records.push_back(Received(ask.Encode()));
    protocol::CallStage called;
    called.ReportedSeatMask = 4;
    called.Action = protocol::CallStage::kCalled;
    called.BaseScore = 25;
    log.Records.push_back(Received(called.Encode()));
    protocol::CallStage bottom;
    bottom.ReportedSeatMask = 4;
    bottom.BottomCardMessage = true;
    bottom.BottomCards = {Card(51), Card(52), Card(53)};
    log.Records.push_back(Received(bottom.Encode()));
    protocol::PlayReport rocket;
    rocket.ActingSeatMask = 4;
    rocket.Count = 2;
    rocket.Cards[0] = Card(52);
    rocket.Cards[1] = Card(53);
    log.Records.push_back(Received(rocket.Encode()));
    protocol::PlayReport wild;
    wild.ActingSeatMask = 1;
    wild.Count = 1;
    // The mask keeps every bit above the low byte and rewrites the low byte with 14 in bits 4–7
    // and 1 in bit 0. The played card therefore no longer equals Card(kWildB), yet the test still
    // expects seat 0 to have been dealt Card(kWildB) itself.
    wild.Cards[0] = (Card(kWildB) & ~0xFFu) | (14u << 4) | 1u;  // read as an ace
    log.Records.push_back(Received(wild.Encode()));
    protocol::ScoreSheet sheet;
    // Masks 1 and 4 are seats 0 and 2. Seat 0 reveals 17..33 without kWildB, which it played. Seat
    // 2 reveals 34..51 without 52 and 53, which it played as the rocket, so of the bottom cards
    // only 51 is still held.
    sheet.RevealedSeatMasks = {1, 4};
    for (const int id : Range(17, 34)) {
        if (id != kWildB) {
            sheet.RevealedCards[0].push_back(Card(id));
        }
    }
    for (const int id : Range(34, 52)) {
        sheet.RevealedCards[1].push_back(Card(id));
    }
    log.Records.push_back(Received(sheet.Encode()));
    return log;
}

TEST(DealFromLogTest, ReadsTheHandsBottomWildCardsAndStageOfTheLastDeal) {
    const auto read = DealFromLog(CalledGame());
    ASSERT_TRUE(std::holds_alternative<LoggedDeal>(read)) << std::get<std::string>(read);
    const LoggedDeal &deal = std::get<LoggedDeal>(read);
    EXPECT_EQ(deal.PlayerSeat, 1);
    EXPECT_EQ(Ids(deal.Hands[0]), Range(17, 34));
    EXPECT_EQ(Ids(deal.Hands[1]), Range(0, 17));
    EXPECT_EQ(Ids(deal.Hands[2]), Range(34, 51));
    EXPECT_EQ(Ids({deal.Bottom.begin(), deal.Bottom.end()}), Range(51, 54));
    EXPECT_EQ(deal.WildCard, Card(kWildA));
    EXPECT_EQ(deal.WildCards, (std::vector<rules::CardCode>{Card(kWildA), Card(kWildB)}));
    // The wild card played as an ace is dealt as itself, wild.
    EXPECT_EQ(std::count(deal.Hands[0].begin(), deal.Hands[0].end(), Card(kWildB)), 1);
    EXPECT_EQ(deal.FirstSeat, 2);
    EXPECT_FALSE(deal.PointsBidding);
    EXPECT_FALSE(deal.Kicks);
    EXPECT_EQ(deal.BaseScore, 25);
}

// Each damage breaks one link the reader needs, and the reason is matched as a substring of the
// message. Record 2 is the second deal, and record 3 is the ask that starts the landlord stage.
// Popping one card from seat 0's reveal leaves it 16 cards.
TEST(DealFromLogTest, RefusesLogsThatGiveNoWholeDeal) {
    struct Case {
        const char *name;
        void (*damage)(GameLog &);
        const char *reason;
    };
    const Case cases[] = {
        {"no records", [](GameLog &log) { log.Records.clear(); }, "holds no deal"},
        {"cut before the sheet", [](GameLog &log) { log.Records.pop_back(); },
         "ends before the score sheet"},
        {"the deal's wild count past four",
         [](GameLog &log) { log.Records[2].Packet[protocol::Deal::kWildCardCountAt] = 9; },
         "record 2: "},
        {"no landlord stage", [](GameLog &log) { log.Records.erase(log.Records.begin() + 3); },
         "who was asked first"},
        {"a bottom card the landlord never had",
         [](GameLog &log) {
             auto sheet = protocol::ScoreSheet::Decode(log.Records.back().Packet);
             sheet.RevealedCards[1].back() = Card(kWildA);
             log.Records.back().Packet = sheet.Encode();
         },
         "do not hold the bottom cards"},
        {"a card of the logged seat revealed in another hand",
         [](GameLog &log) {
             auto sheet = protocol::ScoreSheet::Decode(log.Records.back().Packet);
             sheet.RevealedCards[0].front() = Card(0);
             log.Records.back().Packet = sheet.Encode();
         },
         "a card is dealt twice"},
        {"a card short",
         [](GameLog &log) {
             auto sheet = protocol::ScoreSheet::Decode(log.Records.back().Packet);
             sheet.RevealedCards[0].pop_back();
             log.Records.back().Packet = sheet.Encode();
         },
         "seat 0 comes to 16 cards"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GameLog log = CalledGame();
        c.damage(log);
        const auto read = DealFromLog(log);
        ASSERT_TRUE(std::holds_alternative<std::string>(read));
        EXPECT_NE(std::get<std::string>(read).find(c.reason), std::string::npos)
            << std::get<std::string>(read);
    }
}

}  // namespace
}  // namespace tw::records
