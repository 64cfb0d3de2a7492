// The game flow on a deal of known cards: the referee refuses illegal and
// malformed plays without changing the game, the landlord stage in both
// forms, and the chain of kicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "bots.h"
#include "net/protocol/bidding_messages.h"
#include "net/protocol/kick_messages.h"
#include "net/protocol/play_messages.h"
#include "simulation.h"
#include "table_game.h"

namespace tw::server {
namespace {

namespace proto = tw::protocol;

constexpr int kWildRank = 9;

// Card id of a natural card: (rank - 3) * 4 + suit index.
int Id(int rank, int suit = 0) {
    // For example, Id(9, 1) = 6 * 4 + 1 = 25 and Id(15) = 48. The jokers, 52 and 53, lie outside
    // this formula.
    return (rank - 3) * 4 + suit;
}

rules::CardCode Card(int id) {
    const rules::CardCode natural = NaturalCard(id);
    // Only the 9s of suits 0 and 1 (ids 24 and 25) get bit 16 set as wild; every other card stays
    // natural.
    return rules::RankOf(natural) == kWildRank && id % 4 < 2 ? natural | (1u << 16) : natural;
}

// Seat 0: 3 3 4 5 6 7 8 10 J Q K A 2, both jokers and the two wild 9s.
DealtCards KnownDeal() {
    // Seat 0 gets 17 chosen cards, among them only the suit 0 and 1 threes, so Id(3, 2) lies in
    // another hand.
    const std::vector<int> seat0 = {Id(3),  Id(3, 1), Id(4),  Id(5),  Id(6),   Id(7),
                                    Id(8),  Id(10),   Id(11), Id(12), Id(13),  Id(14),
                                    Id(15), 52,       53,     Id(9),  Id(9, 1)};
    DealtCards dealt;
    std::vector<int> rest;
    // The remaining ids are dealt in ascending order: the first 17 to seat 1, the next 17 to seat
    // 2 and the rest to the bottom.
    for (int id = 0; id < kDeckSize; ++id) {
        if (std::find(seat0.begin(), seat0.end(), id) == seat0.end()) {
            rest.push_back(id);
        }
    }
    for (int id : seat0) {
        dealt.Hands[0].push_back(Card(id));
    }
    for (std::size_t k = 0; k < rest.size(); ++k) {
        if (k < 17) {
            dealt.Hands[1].push_back(Card(rest[k]));
        } else if (k < 34) {
            dealt.Hands[2].push_back(Card(rest[k]));
        } else {
            dealt.Bottom[k - 34] = Card(rest[k]);
        }
    }
    dealt.WildCards = {Card(Id(9)), Card(Id(9, 1))};
    dealt.WildCard = dealt.WildCards.front();
    // Seat 0 acts first, so the first prompt is always seat 0's.
    dealt.FirstSeat = 0;
    return dealt;
}

struct Sent {
    int seat;
    proto::Packet packet;
};

class GameFixture : public ::testing::Test {
protected:
    // The two callbacks record every packet sent and every log line, which the tests then read.
    // The game starts with three accounts of 10000 and seed 1.
    void Begin(GameRules rules, DealtCards dealt = KnownDeal()) {
        game = std::make_unique<TableGame>(
            rules,
            [this](int seat, const proto::Packet &packet) {
                sent.push_back({seat, packet});
            },
            [this](const std::string &line) { log.push_back(line); });
        game->Start(dealt, {SeatAccount{10000, 0}, {10000, 0}, {10000, 0}}, 1);
    }
    // The packets the seat received, of one type.
    std::vector<proto::Packet> To(int seat, std::uint8_t type) const {
        std::vector<proto::Packet> packets;
        for (const auto &item : sent) {
            if (item.seat == seat && item.packet[3] == type) {
                packets.push_back(item.packet);
            }
        }
        return packets;
    }
    // The kind and the card ids go in as given, with no check that they form a legal play; that
    // makes the request useful for refused plays as well.
    proto::Packet Play(int seat, std::vector<int> ids, int kind,
                       std::vector<proto::WildRecordBytes> records = {}) const {
        proto::PlayRequest play;
        play.SeatMask = SeatMask(seat);
        play.Kind = static_cast<std::uint8_t>(kind);
        play.Count = static_cast<std::uint8_t>(ids.size());
        for (std::size_t p = 0; p < ids.size(); ++p) {
            play.CardIds[p] = static_cast<std::uint8_t>(ids[p]);
        }
        play.WildCount = static_cast<std::uint8_t>(records.size());
        std::copy(records.begin(), records.end(), play.WildRecords.begin());
        return play.Encode();
    }
    proto::Packet Pass(int seat) const {
        proto::PlayRequest pass;
        pass.SeatMask = SeatMask(seat);
        pass.IsPass = true;
        return pass.Encode();
    }

    std::unique_ptr<TableGame> game;
    std::vector<Sent> sent;
    std::vector<std::string> log;
};

TEST_F(GameFixture, TheRefereeRefusesIllegalAndMalformedPlaysWithoutHarm) {
    GameRules rules;
    rules.Kicks = false;
    Begin(rules);
    // Seat 0 calls and takes the 3 bottom cards, reaching 20, and leads with no kick stage since
    // Kicks is off.
    ASSERT_TRUE(game->Handle(0, proto::CallAnswer{1, true}.Encode()));
    ASSERT_EQ(game->Pending().Kind, PromptKind::Play);
    ASSERT_EQ(game->Pending().Seat, 0);
    ASSERT_EQ(game->HandOf(0).size(), 20u);

    // The first record byte puts the rank the wild card stands for in the high nibble: 4 * 16 + 1
    // reads it as a 4. The "read below 3" row below uses 1 * 16 + 1.
    const proto::WildRecordBytes wildAsFour = {4 * 16 + 1, kWildRank, 1,
                                               static_cast<std::uint8_t>(Id(9))};
    // Each of these corrupts one byte of a valid single. Mask byte 6 set to 2 is seat 1's mask,
    // since SeatMask(seat) is 1 for seat 0 and 4 for seat 2.
    proto::Packet subCode = Play(0, {Id(3)}, 1);
    subCode[15] = 9;
    proto::Packet noCards = Play(0, {Id(3)}, 1);
    noCards[17] = 0;
    proto::Packet foreignMask = Play(0, {Id(3)}, 1);
    foreignMask[6] = 2;
    struct Row {
        std::string name;
        int seat;
        proto::Packet packet;
        std::string logged;
    };
    const std::vector<Row> rows = {
        {"out of turn", 1, Pass(1), "out of turn"},
        {"another seat's mask", 0, foreignMask, "not its own"},
        {"a card of another hand", 0, Play(0, {Id(3, 2)}, 1), "not in its hand"},
        {"one card twice", 0, Play(0, {Id(3), Id(3)}, 2), "played twice"},
        {"a single claimed as a pair", 0, Play(0, {Id(3)}, 2), "do not form"},
        {"3 and 5 as a pair", 0, Play(0, {Id(3), Id(5)}, 2), "do not form"},
        {"three of a kind alone", 0, Play(0, {Id(3), Id(3, 1), Id(9)}, 5), "unknown kind"},
        {"a pass on a free lead", 0, Pass(0), "free lead"},
        {"sub-code 9", 0, subCode, "malformed"},
        {"no cards", 0, noCards, "malformed"},
        {"a wild card without its record", 0, Play(0, {Id(4), Id(9)}, 2), "more wild cards than"},
        {"a record for another card", 0,
         Play(0, {Id(4), Id(9)}, 2,
              {{4 * 16 + 1, kWildRank, 1, static_cast<std::uint8_t>(Id(9, 1))}}),
         "does not match"},
        {"a record read below 3", 0,
         Play(0, {Id(9)}, 1, {{1 * 16 + 1, kWildRank, 1, static_cast<std::uint8_t>(Id(9))}}),
         "does not match"},
        {"a record without a wild card", 0, Play(0, {Id(4)}, 1, {wildAsFour}),
         "wild records without"},
        {"a call answer in the play", 0, proto::CallAnswer{1, true}.Encode(), "expected a play"},
    };
    // Every refusal below must leave the prompt serial, the packets sent and seat 0's 20 cards
    // untouched, and log exactly one line holding the reason.
    const std::uint32_t serial = game->Pending().Serial;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const std::size_t sentBefore = sent.size();
        log.clear();
        EXPECT_FALSE(game->Handle(row.seat, row.packet));
        EXPECT_EQ(sent.size(), sentBefore);
        EXPECT_EQ(game->Pending().Serial, serial);
        EXPECT_EQ(game->HandOf(0).size(), 20u);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find(row.logged), std::string::npos) << log[0];
    }

    // A pair of a natural 4 and a wild 9 read as 4 is legal; the report shows
    // the wild card with its reading in the low byte.
    ASSERT_TRUE(game->Handle(0, Play(0, {Id(4), Id(9)}, 2, {wildAsFour})));
    EXPECT_EQ(game->HandOf(0).size(), 18u);
    const auto report = proto::PlayReport::Decode(To(1, proto::kPlayReport).back());
    EXPECT_EQ(report.ActingSeatMask, 1);
    EXPECT_EQ(report.NextSeatMask, 4);  // seat 0 -> seat 2
    EXPECT_FALSE(report.FreeLead);
    EXPECT_EQ(report.Kind, 2);
    // The reported wild card carries its reading 4 * 16 + 1 in the low byte and its own rank 9 in
    // the next byte.
    EXPECT_EQ(report.Cards[1] & 0xFF, 4u * 16 + 1);
    EXPECT_EQ((report.Cards[1] >> 8) & 0xFF, static_cast<unsigned>(kWildRank));

    // Seat 2 must beat a pair: a single does not, a pass does; after seat 1
    // passes too, seat 0 leads freely.
    ASSERT_EQ(game->Pending().Seat, 2);
    // Seat 2's first card is a single, which cannot beat the pair on the table.
    const int lowest = rules::CardIdOf(game->HandOf(2).front());
    EXPECT_FALSE(game->Handle(2, Play(2, {lowest}, 1)));
    EXPECT_TRUE(game->Handle(2, Pass(2)));
    EXPECT_TRUE(game->Handle(1, Pass(1)));
    // Seat 1 passing gives the free lead back to seat 0. The report to seat 2 names seat 1 as
    // acting (mask 2) and seat 0 as next (mask 1).
    const auto lead = proto::PlayReport::Decode(To(2, proto::kPlayReport).back());
    EXPECT_EQ(lead.ActingSeatMask, 2);
    EXPECT_EQ(lead.NextSeatMask, 1);
    EXPECT_TRUE(lead.FreeLead);
    EXPECT_TRUE(game->IsFreeLead());

    // The rocket goes on any lead.
    EXPECT_TRUE(game->Handle(0, Play(0, {53, 52}, 12)));
    EXPECT_EQ(game->Multiplier(), 4);  // a game with wild cards: x4
}

TEST_F(GameFixture, EverybodyPassingAsksForANewDeal) {
    Begin(GameRules{});
    for (int seat : {0, 2, 1}) {
        ASSERT_EQ(game->Pending().Seat, seat);
        // The call order runs 0, 2, 1, following the turn order seen in the play.
        ASSERT_TRUE(game->Handle(seat, proto::CallAnswer{SeatMask(seat), false}.Encode()));
    }
    EXPECT_EQ(game->CurrentPhase(), Phase::Redeal);
    EXPECT_EQ(game->Pending().Kind, PromptKind::None);
    const auto last = proto::CallStage::Decode(To(0, proto::kCallLandlord).back());
    EXPECT_EQ(last.Prompt, proto::CallStage::kEverybodyPassed);
    // The final report names seat 1, mask 2, as the last to pass.
    EXPECT_EQ(last.ReportedSeatMask, 2);
    EXPECT_EQ(last.Action, proto::CallStage::kPassed);
}

TEST_F(GameFixture, PointsBiddingNeedsHigherBidsAndEndsAtThirty) {
    GameRules rules;
    rules.Stage = LandlordStage::Points;
    rules.Kicks = false;
    Begin(rules);
    // The start of bidding is reported with seat 0's mask, 1.
    const auto start = proto::PointsBidding::Decode(To(1, proto::kPointsBid).at(0));
    EXPECT_EQ(start.Phase, proto::PointsBidding::kStarts);
    EXPECT_EQ(start.SeatMask, 1);
    ASSERT_TRUE(game->Handle(0, proto::PointsBid{1, 20}.Encode()));
    // Bids of 10 and 20 are refused because they are not above seat 0's 20. Byte 11 changed to 25
    // gives a bid the referee also refuses.
    EXPECT_FALSE(game->Handle(2, proto::PointsBid{4, 10}.Encode()));
    EXPECT_FALSE(game->Handle(2, proto::PointsBid{4, 20}.Encode()));
    proto::Packet odd = proto::PointsBid{4, 20}.Encode();
    odd[11] = 25;
    EXPECT_FALSE(game->Handle(2, odd));
    // A bid of 30 ends the bidding at once. Seat 2 becomes landlord with the bottom cards,
    // reaching 20, and plays first.
    ASSERT_TRUE(game->Handle(2, proto::PointsBid{4, 30}.Encode()));
    // Thirty ends the bidding: the landlord message carries the bid and the bottom.
    const auto landlord = proto::PointsBidding::Decode(To(0, proto::kPointsBid).back());
    EXPECT_EQ(landlord.Phase, proto::PointsBidding::kLandlordKnown);
    EXPECT_EQ(landlord.SeatMask, 4);
    EXPECT_EQ(landlord.Points, 30);
    EXPECT_EQ(landlord.BottomCards[0], KnownDeal().Bottom[0]);
    EXPECT_EQ(game->Landlord(), 2);
    EXPECT_EQ(game->HandOf(2).size(), 20u);
    EXPECT_EQ(game->Pending().Kind, PromptKind::Play);
    EXPECT_EQ(game->Pending().Seat, 2);
}

// Seat 0 calls and becomes landlord, so the kick offers start with the farmers.
TEST_F(GameFixture, KicksRunFromFarmersToTheLandlordAndBack) {
    Begin(GameRules{});
    ASSERT_TRUE(game->Handle(0, proto::CallAnswer{1, true}.Encode()));  // seat 0 is landlord
    struct Step {
        int seat;
        int level;
        bool kick;
    };
    // Farmers 2 then 1 are offered level 1; only 2 kicks; the landlord kicks
    // back; 2 kicks again; the landlord declines the last level.
    const std::vector<Step> steps = {
        {2, 1, true}, {1, 1, false}, {0, 2, true}, {2, 3, true}, {0, 4, false}};
    for (const auto &step : steps) {
        SCOPED_TRACE("level " + std::to_string(step.level));
        ASSERT_EQ(game->Pending().Kind, PromptKind::Kick);
        ASSERT_EQ(game->Pending().Seat, step.seat);
        ASSERT_EQ(game->Pending().KickLevel, step.level);
        const auto offer = proto::KickReport::Decode(To(0, proto::kKick).back());
        EXPECT_EQ(offer.OfferSeatMask, SeatMask(step.seat));
        EXPECT_EQ(offer.OfferLevel, step.level);
        // A kick of another level is refused.
        EXPECT_FALSE(game->Handle(
            step.seat,
            proto::KickAnswer{SeatMask(step.seat), proto::KickAnswerByte(step.level % 4 + 1)}
                .Encode()));
        const std::uint8_t answer =
            step.kick ? proto::KickAnswerByte(step.level) : proto::kKickDeclined;
        ASSERT_TRUE(
            game->Handle(step.seat, proto::KickAnswer{SeatMask(step.seat), answer}.Encode()));
    }
    EXPECT_EQ(game->Pending().Kind, PromptKind::Play);
    // The stage ends with a report of level 0 carrying the landlord's decline.
    const auto last = proto::KickReport::Decode(To(1, proto::kKick).back());
    EXPECT_EQ(last.OfferLevel, 0);
    EXPECT_EQ(last.Answer, proto::kKickDeclined);
    // Bots finish the game; farmer 2's stake carries both kicks and the kick back.
    while (game->Pending().Kind != PromptKind::None) {
        const int seat = game->Pending().Seat;
        // Any move the bot offers that the referee refuses is replaced by the game's default move,
        // so the loop always ends.
        if (!game->Handle(seat, BotMove(*game, seat, bot::Level::Easy))) {
            ASSERT_TRUE(game->Handle(seat, game->DefaultMove(seat)));
        }
    }
    const GameOutcome &outcome = game->Outcome();
    EXPECT_EQ(outcome.Input.KickState, (std::array<int, 3>{1, 0, 2}));
    // Seat 2 kicked twice and was kicked back once, and its stake is eight times that of seat 1,
    // which never kicked.
    EXPECT_EQ(FarmerStake(outcome.Input, 2), FarmerStake(outcome.Input, 1) * 8);
    EXPECT_TRUE(SheetConsistent(outcome.Input, outcome.Score));
    for (const auto &item : sent) {
        EXPECT_TRUE(DecodesCleanly(item.packet));
    }
}

TEST_F(GameFixture, TheDefaultMoveLeadsTheLowestCardOrPasses) {
    GameRules rules;
    rules.Kicks = false;
    Begin(rules);
    // The default answer to the call prompt is a pass, so seat 2 is left to call.
    ASSERT_TRUE(game->Handle(0, game->DefaultMove(0)));  // the default call is a pass
    ASSERT_TRUE(game->Handle(2, proto::CallAnswer{4, true}.Encode()));
    const proto::PlayRequest lead = proto::PlayRequest::Decode(game->DefaultMove(2));
    EXPECT_FALSE(lead.IsPass);
    EXPECT_EQ(lead.Count, 1);
    ASSERT_TRUE(game->Handle(2, game->DefaultMove(2)));
    // Once seat 2 has led, seat 1's default is a pass.
    EXPECT_TRUE(proto::PlayRequest::Decode(game->DefaultMove(1)).IsPass);
}

TEST(LogNames, PromptsAndMovesReadAsTheLogShowsThem) {
    proto::PlayRequest pair;
    pair.SeatMask = 1;
    pair.Kind = 2;
    pair.Count = 2;
    pair.CardIds = {{0, 1}};
    proto::PlayRequest pass;
    pass.SeatMask = 1;
    pass.IsPass = true;
    proto::Packet badCall = proto::CallAnswer{1, true}.Encode();
    // Changing byte 15 of a call answer to 7 gives an answer byte no decoder accepts.
    badCall[15] = 7;
    struct Row {
        std::string name;
        PromptKind kind;
        proto::Packet packet;
        std::string move;
    };
    const std::vector<Row> rows = {
        {"call", PromptKind::Call, proto::CallAnswer{1, true}.Encode(), "call"},
        {"call pass", PromptKind::Call, proto::CallAnswer{1, false}.Encode(), "pass"},
        {"bid", PromptKind::Bid, proto::PointsBid{1, 20}.Encode(), "bid 20"},
        {"bid pass", PromptKind::Bid, proto::PointsBid{1, 0}.Encode(), "pass"},
        {"kick", PromptKind::Kick, proto::KickAnswer{1, proto::KickAnswerByte(3)}.Encode(), "kick"},
        {"decline", PromptKind::Kick, proto::KickAnswer{1, proto::kKickDeclined}.Encode(),
         "decline"},
        {"play", PromptKind::Play, pair.Encode(), "play of 2 cards (kind 2)"},
        {"play pass", PromptKind::Play, pass.Encode(), "pass"},
        // A call answer read as a bid, or an answer byte no decoder takes.
        {"wrong kind", PromptKind::Bid, proto::CallAnswer{1, true}.Encode(), "malformed"},
        {"bad byte", PromptKind::Call, badCall, "malformed"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(MoveName(row.kind, row.packet), row.move);
    }
    EXPECT_EQ(PromptName({PromptKind::Call, 0, 0, kCallPromptTime, 1}), "call prompt");
    EXPECT_EQ(PromptName({PromptKind::Bid, 0, 0, kBidPromptTime, 1}), "bid prompt");
    EXPECT_EQ(PromptName({PromptKind::Kick, 0, 2, kKickPromptTime, 1}), "kick offer (level 2)");
    // The prompt name for a play is the same whatever time it allows.
    EXPECT_EQ(PromptName({PromptKind::Play, 0, 0, std::chrono::seconds(20), 1}), "play turn");
}

}  // namespace
}  // namespace tw::server
