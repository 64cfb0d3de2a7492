// The score sheet as each client reads it: a client knows how many cards
// each opponent holds only from the reports it received, and takes that many
// cards of a reveal; it takes each seat's kick level from the sheet's rows.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "bots.h"
#include "deck.h"
#include "net/protocol/kick_messages.h"
#include "net/protocol/play_messages.h"
#include "net/protocol/score_messages.h"
#include "table_game.h"

namespace tw::server {
namespace {

namespace proto = tw::protocol;

// Returns the index of the highest set bit, so masks 1, 2 and 4 give seats 0, 1 and 2. A mask of 0
// also gives seat 0, so it stands for a seat only when exactly one bit is set.
int SeatOf(std::uint8_t mask) {
    int seat = 0;
    while (mask > 1) {
        mask /= 2;
        ++seat;
    }
    return seat;
}

// One packet captured from the game's send callback, tagged with the seat it was sent to.
struct Received {
    int seat;
    proto::Packet packet;
};

// Sixty seeded games are played by easy bots. For each seat, the packets it received are replayed
// to rebuild the hand sizes and kick counts that seat could know, and the one sheet it got must
// match them.
TEST(SheetForTheClient, RevealsAndKickLevelsAreWhatEachClientCounted) {
    DealRandom random(20261213);
    int gamesWithKicks = 0;
    int gamesWithKicksBack = 0;
    int finished = 0;
    for (int number = 1; number <= 60; ++number) {
        SCOPED_TRACE(number);
        std::vector<Received> received;
        TableGame game(
            GameRules{},
            [&](int seat, const proto::Packet &packet) {
                received.push_back({seat, packet});
            },
            [](const std::string &) {});
        game.Start(DealGame(random, DealRules{}), {SeatAccount{10000, 0}, {10000, 0}, {10000, 0}},
                   static_cast<std::uint32_t>(number));
        // Play stops when nothing is pending or after 500 moves. A bot move the game refuses is
        // replaced by the game's default move, which must be accepted so play cannot stall.
        for (int moves = 0; game.Pending().Kind != PromptKind::None && moves < 500; ++moves) {
            const int seat = game.Pending().Seat;
            if (!game.Handle(seat, BotMove(game, seat, bot::Level::Easy))) {
                ASSERT_TRUE(game.Handle(seat, game.DefaultMove(seat)));
            }
        }
        // Games that never reach Phase::Over send no sheet, so only finished games are checked.
        if (game.CurrentPhase() != Phase::Over) {
            continue;  // everybody passed: no sheet
        }
        ++finished;
        const int landlord = game.Outcome().Landlord;
        for (int receiver = 0; receiver < kSeats; ++receiver) {
            SCOPED_TRACE(receiver);
            // These are the hand sizes the receiver knows at the deal: kHandSize for every seat,
            // plus the bottom cards for the landlord.
            std::array<int, kSeats> held{kHandSize, kHandSize, kHandSize};
            held[static_cast<std::size_t>(landlord)] += kBottomSize;
            std::array<int, kSeats> kicks{};
            std::vector<proto::ScoreSheet> sheets;
            for (const Received &item : received) {
                if (item.seat != receiver) {
                    continue;
                }
                switch (item.packet[proto::kMsgTypeAt]) {
                    case proto::kPlayReport: {
                        const auto report = proto::PlayReport::Decode(item.packet);
                        // Each play report lowers the acting seat's count by the cards played, as
                        // the receiver saw them.
                        held[static_cast<std::size_t>(SeatOf(report.ActingSeatMask))] -=
                            report.Count;
                        break;
                    }
                    case proto::kKick: {
                        const auto report = proto::KickReport::Decode(item.packet);
                        // A report without a seat, or one whose answer is a decline, adds nothing.
                        // Every other kick report raises the reported seat's level by one.
                        if (report.ReportedSeatMask != 0 && report.Answer != proto::kKickDeclined) {
                            ++kicks[static_cast<std::size_t>(SeatOf(report.ReportedSeatMask))];
                        }
                        break;
                    }
                    case proto::kScoreSheet:
                        sheets.push_back(proto::ScoreSheet::Decode(item.packet));
                        break;
                    default:
                        break;
                }
            }
            // Exactly one sheet must reach each seat per finished game.
            ASSERT_EQ(sheets.size(), 1u);
            const proto::ScoreSheet &sheet = sheets[0];
            // Both other seats, each with exactly the cards the client counts.
            std::array<bool, kSeats> revealed{};
            // The sheet reveals two hands. Each must belong to a seat other than the receiver,
            // hold as many cards as the receiver counted, and equal that seat's final hand.
            for (std::size_t h = 0; h < 2; ++h) {
                const std::uint8_t mask = sheet.RevealedSeatMasks[h];
                ASSERT_TRUE(mask == 1 || mask == 2 || mask == 4);
                const int seat = SeatOf(mask);
                EXPECT_NE(seat, receiver);
                revealed[static_cast<std::size_t>(seat)] = true;
                const auto &cards = sheet.RevealedCards[h];
                EXPECT_EQ(static_cast<int>(cards.size()), held[static_cast<std::size_t>(seat)]);
                EXPECT_EQ(cards, game.HandOf(seat));
            }
            EXPECT_EQ(revealed[static_cast<std::size_t>(receiver)], false);
            // The kick level of every seat, the landlord's counting its kicks back.
            for (const proto::ScoreRow &row : sheet.Rows) {
                const int seat = SeatOf(row.SeatMask);
                EXPECT_EQ(row.KickState, kicks[static_cast<std::size_t>(seat)]);
                EXPECT_LE(row.KickState, 2);
            }
        }
        // These are counted once per game from the outcome: any seat kicked, and the landlord
        // kicking back.
        const auto &kickState = game.Outcome().Input.KickState;
        gamesWithKicks += kickState[0] + kickState[1] + kickState[2] > 0 ? 1 : 0;
        gamesWithKicksBack += kickState[static_cast<std::size_t>(landlord)] > 0 ? 1 : 0;
    }
    // The seed gives games of every kind this test is about.
    EXPECT_GT(finished, 30);
    EXPECT_GT(gamesWithKicks, 0);
    EXPECT_GT(gamesWithKicksBack, 0);
}

}  // namespace
}  // namespace tw::server
