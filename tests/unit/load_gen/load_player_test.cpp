// The load generator's player against the table server's own game: three of
// them play seeded whole games, following the table from the packets alone;
// the referee accepts every answer, each player's hand is the hand the game
// holds for its seat, and each sheet is the game's outcome.
#include "load_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <utility>

#include "deck.h"
#include "net/protocol/seat_messages.h"
#include "table_game.h"

namespace tw::loadgen {
namespace {

using server::GameRules;
using server::LandlordStage;
using server::Phase;

// One case of the game's rules: the landlord stage, whether kicks are on, and the deal rules that
// DealGame uses for every deal of that case.
struct Row {
    const char *name;
    LandlordStage stage;
    bool kicks;
    server::DealRules deal;
};

// Sixty seeded games run for each case and are checked after every answer. Each player's hand must
// equal the hand the game holds for its seat. During play, the last play the player tracked must
// match the game's. Every sheet must agree with the game's outcome.
TEST(LoadPlayer, PlaysWholeGamesTheRefereeAccepts) {
    const Row rows[] = {
        {"call, four wild cards, kicks", LandlordStage::Call, true, {true, 4}},
        {"points, one wild card, kicks", LandlordStage::Points, true, {true, 1}},
        {"call, no wild cards, no kicks", LandlordStage::Call, false, {false, 4}},
    };
    const platform::GbkCodec gbk;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        GameRules rules;
        rules.Stage = row.stage;
        rules.Kicks = row.kicks;
        // Each seat's player gets its own seed, so the three players make their choices
        // independently.
        std::array<LoadPlayer, 3> players{LoadPlayer(11, gbk), LoadPlayer(22, gbk),
                                          LoadPlayer(33, gbk)};
        std::deque<std::pair<int, protocol::Packet>> answers;
        std::vector<std::string> rejections;
        int sheets = 0;
        // The send callback is the only link from the game to the players. It hands each packet to
        // the seat's player and queues that player's answer, so answers go back in order of
        // arrival and not from inside the game's own call.
        server::TableGame game(
            rules,
            [&](int seat, const protocol::Packet &packet) {
                const Reaction reaction = players[static_cast<std::size_t>(seat)].Receive(packet);
                sheets += reaction.What == Event::Sheet ? 1 : 0;
                // The ready after a sheet goes to the table server, not the game.
                if (reaction.Answer && reaction.What != Event::Sheet) {
                    answers.emplace_back(seat, *reaction.Answer);
                }
            },
            [&](const std::string &line) { rejections.push_back(line); });
        // A SeatTaken carrying the seat's own mask is what tells each player which seat it holds;
        // without it a player could not tell its own hand from the packets.
        for (int seat = 0; seat < 3; ++seat) {
            protocol::SeatTaken own;
            own.OwnSeatMask = server::SeatMask(seat);
            own.SeatMask = own.OwnSeatMask;
            own.LoginId = "p" + std::to_string(seat);
            players[static_cast<std::size_t>(seat)].Receive(own.Encode(gbk));
        }
        // A fixed seed makes the sixty games, and so any failure, repeat exactly.
        server::DealRandom random(2024);
        constexpr int kGames = 60;
        int finished = 0;
        for (int number = 1; number <= kGames; ++number) {
            int deals = 0;
            // A Redeal phase starts the same game number again with a new deal. The cap of 50
            // deals keeps a stuck redeal from looping forever, and the assert below then reports
            // it.
            do {
                ++deals;
                game.Start(server::DealGame(random, row.deal),
                           {{{50000, 0}, {50000, 0}, {50000, 0}}},
                           static_cast<std::uint32_t>(number));
                // Handling one answer may make the game send new packets, which queue more
                // answers; the loop runs until the table falls quiet.
                while (!answers.empty()) {
                    const auto [seat, packet] = answers.front();
                    answers.pop_front();
                    game.Handle(seat, packet);
                    // Both hands are sorted because only the cards matter, not their order, and
                    // the comparison stops once the game is Over.
                    for (int s = 0; s < 3 && game.CurrentPhase() != Phase::Over; ++s) {
                        const LoadPlayer &player = players[static_cast<std::size_t>(s)];
                        std::vector<rules::CardCode> held = player.Hand();
                        std::vector<rules::CardCode> dealt = game.HandOf(s);
                        std::sort(held.begin(), held.end());
                        std::sort(dealt.begin(), dealt.end());
                        ASSERT_EQ(held, dealt) << "seat " << s;
                        if (game.CurrentPhase() == Phase::Playing) {
                            std::vector<std::int16_t> seen = player.TableRanks();
                            std::vector<std::int16_t> table = game.LastRanks();
                            std::sort(seen.begin(), seen.end());
                            std::sort(table.begin(), table.end());
                            ASSERT_EQ(player.TableKind(), game.LastKind()) << "seat " << s;
                            ASSERT_EQ(seen, table) << "seat " << s;
                        }
                    }
                }
            } while (game.CurrentPhase() == Phase::Redeal && deals < 50);
            ASSERT_EQ(game.CurrentPhase(), Phase::Over) << "game " << number;
            ++finished;
            for (int s = 0; s < 3; ++s) {
                const SheetSeen &seen = players[static_cast<std::size_t>(s)].LastSheet();
                // Only the seat's own final score and the total tax across all three seats are
                // compared.
                EXPECT_EQ(seen.OwnFinal, game.Outcome().Score.Final[static_cast<std::size_t>(s)]);
                EXPECT_EQ(seen.Tax(), game.Outcome().Score.Tax[0] + game.Outcome().Score.Tax[1] +
                                          game.Outcome().Score.Tax[2]);
            }
        }
        EXPECT_EQ(finished, kGames);
        // Each of the three players receives one sheet per game, so 60 games give 180 sheets.
        EXPECT_EQ(sheets, 3 * kGames);
        EXPECT_TRUE(rejections.empty()) << rejections.front();
    }
}

}  // namespace
}  // namespace tw::loadgen
