// The statistics store against the table server's own games: seeded whole
// games of the server's game logic with bots in every seat, one seat's
// packets fed to a client. Every figure the statistics window shows must
// agree with a tally made from the server's own results (its outcome, the
// plays and kick answers it refereed), not from the client's rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "game/table_lifecycle.h"
#include "records/statistics_figures.h"
#include "seeded_server_game.h"
#include "stage_fixture.h"

namespace tw::testing {
namespace {

// The client's login id on kTenFields.
constexpr const char *kPlayer = "user1";
constexpr platform::Milliseconds kTick{50};

struct GameCase {
    std::uint32_t seed;
    int localSeat;
    server::LandlordStage stage;
    int wildCount;
    bool practice;
};

// What the server knows of one game, from the local seat's side.
struct ServerTruth {
    bool landlord = false;
    bool won = false;
    std::int64_t gold = 0;
    int bombs = 0;
    int rockets = 0;
    bool landlordSwept = false;
    bool farmersSwept = false;
    int kicks = 0;
    std::int64_t lengthMs = 0;
    bool practice = false;
};

class StatisticsGamesTest : public StageFixture {
protected:
    void Flush() {
        const int count = static_cast<int>(inbox_.size());
        for (const protocol::Packet &packet : inbox_) {
            Deliver(packet);
        }
        inbox_.clear();
        Ticks(count + 1);
    }

    ServerTruth PlayGame(const GameCase &game) {
        StartAndLogIn();
        game::ResetTable(*client);
        client->game.seats.Hands[0].SeatBit = server::SeatMask(game.localSeat);
        client->records.Practice = game.practice;

        SeededServerGame server(
            {game.seed, game.localSeat, game.stage, game.wildCount},
            [this](const protocol::Packet &packet) { inbox_.push_back(packet); });
        // The client's clock when it reads the first deal: one packet per
        // tick, the deal first.
        platform::Milliseconds dealt{-1};
        server.Play([](const server::DealtCards &) {},
                    [this, &dealt](int) {
                        if (dealt.count() < 0) {
                            dealt = clock.Now() + kTick;
                        }
                        Flush();
                    });
        const server::TableGame &table = server.Table();
        const server::GameOutcome &outcome = table.Outcome();
        ServerTruth truth;
        truth.landlord = outcome.Landlord == game.localSeat;
        truth.won = (outcome.Winner == outcome.Landlord) == truth.landlord;
        truth.gold = outcome.Score.Final[static_cast<std::size_t>(game.localSeat)];
        for (const bot::Turn &turn : table.Turns()) {
            if (turn.Seat == game.localSeat) {
                truth.bombs += turn.Move.Kind == rules::PlayKind::SoftBomb ||
                               turn.Move.Kind == rules::PlayKind::HardBomb;
                truth.rockets += turn.Move.Kind == rules::PlayKind::Rocket;
            }
        }
        for (const bot::StageAnswer &answer : table.StageAnswers()) {
            truth.kicks += answer.Action == bot::StageAnswer::Kind::Kick &&
                           answer.Seat == game.localSeat && answer.Made;
        }
        truth.landlordSwept = outcome.LandlordSwept;
        truth.farmersSwept = outcome.LandlordWasSwept;
        // The sheet is the last packet: the client read it on the last tick.
        truth.lengthMs = (clock.Now() - kTick - dealt).count();
        truth.practice = game.practice;
        return truth;
    }

    std::vector<protocol::Packet> inbox_;
};

// The figures of the player's games, tallied from the server's truths.
records::StatisticsFigures Tally(const std::vector<ServerTruth> &games) {
    records::StatisticsFigures f;
    std::vector<bool> results;
    std::int64_t length = 0;
    for (const ServerTruth &game : games) {
        if (game.practice) {
            ++f.PracticeGames;
            continue;
        }
        ++f.Games;
        records::RoleFigures &role = game.landlord ? f.Landlord : f.Farmer;
        ++role.Games;
        role.Wins += game.won;
        role.Losses += !game.won;
        (game.gold > 0 ? f.GoldWon : f.GoldLost) += std::abs(game.gold);
        f.Bombs += game.bombs;
        f.Rockets += game.rockets;
        f.LandlordSprings += game.landlordSwept;
        f.FarmerSprings += game.farmersSwept;
        f.Kicks += game.kicks;
        if (game.kicks > 0) {
            (game.won ? f.KickedGamesWon : f.KickedGamesLost) += 1;
        }
        ++f.TimedGames;
        length += game.lengthMs;
        results.push_back(game.won);
    }
    // The longest runs of equal results, walked from each game onwards.
    for (std::size_t i = 0; i < results.size(); ++i) {
        const auto end =
            std::find(results.begin() + static_cast<std::ptrdiff_t>(i), results.end(), !results[i]);
        const int run = static_cast<int>(end - results.begin()) - static_cast<int>(i);
        int &longest = results[i] ? f.LongestWinStreak : f.LongestLossStreak;
        longest = std::max(longest, run);
    }
    if (f.TimedGames > 0) {
        f.AverageLengthMs = length / f.TimedGames;
    }
    return f;
}

TEST_F(StatisticsGamesTest, EveryFigureAgreesWithTheServersOwnResults) {
    using server::LandlordStage;
    // Seats, stages and wild cards vary; two practice games sit among them.
    std::vector<GameCase> cases;
    for (std::uint32_t seed = 1; seed <= 24; ++seed) {
        cases.push_back({seed * 7, static_cast<int>(seed % 3),
                         seed % 2 == 0 ? LandlordStage::Points : LandlordStage::Call,
                         static_cast<int>(seed % 5), seed == 5 || seed == 17});
    }
    std::vector<ServerTruth> truths;
    for (const GameCase &game : cases) {
        SCOPED_TRACE("seed " + std::to_string(game.seed));
        truths.push_back(PlayGame(game));
        ASSERT_FALSE(client->records.Statistics.Pending) << "the game waits after its paint";
    }

    const std::optional<std::vector<platform::GameResult>> rows = statistics.Games(kPlayer);
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), truths.size());
    for (std::size_t i = 0; i < rows->size(); ++i) {
        SCOPED_TRACE("game " + std::to_string(i + 1));
        const platform::GameResult &row = (*rows)[i];
        const ServerTruth &truth = truths[i];
        EXPECT_EQ(row.Landlord, truth.landlord);
        EXPECT_EQ(row.Won, truth.won);
        EXPECT_EQ(row.Gold, truth.gold);
        EXPECT_EQ(row.Bombs, truth.bombs);
        EXPECT_EQ(row.Rockets, truth.rockets);
        EXPECT_EQ(row.Kicks, truth.kicks);
        EXPECT_EQ(row.Sweep == platform::Spring::LandlordSwept, truth.landlordSwept);
        EXPECT_EQ(row.Sweep == platform::Spring::FarmersSwept, truth.farmersSwept);
        EXPECT_EQ(row.LengthMs, truth.lengthMs);
        EXPECT_EQ(row.Practice, truth.practice);
    }

    const records::StatisticsFigures expected = Tally(truths);
    EXPECT_EQ(records::FiguresOf(*rows), expected);

    // The seeds reach every kind of figure, or the comparison proves little.
    EXPECT_GT(expected.Landlord.Wins, 0);
    EXPECT_GT(expected.Landlord.Losses, 0);
    EXPECT_GT(expected.Farmer.Wins, 0);
    EXPECT_GT(expected.Farmer.Losses, 0);
    EXPECT_GT(expected.Bombs + expected.Rockets, 0);
    EXPECT_GT(expected.Kicks, 0);
    EXPECT_GT(expected.LongestWinStreak, 1);
    EXPECT_EQ(expected.PracticeGames, 2);

    // The gold curve adds up the same games' amounts, practice left out.
    std::vector<std::int64_t> curve;
    std::int64_t total = 0;
    for (const ServerTruth &truth : truths) {
        if (!truth.practice) {
            curve.push_back(total += truth.gold);
        }
    }
    EXPECT_EQ(records::GoldCurve(*rows), curve);
}

}  // namespace
}  // namespace tw::testing
