// The server's easy bots answer every prompt of seeded games exactly as the server's bots did
// before they came from the bot library (a digest of every answer, pinned), from a view of the
// game that adds up at every prompt.
#include <gtest/gtest.h>

#include <cstdint>

#include "bots.h"
#include "deck.h"
#include "table_game.h"

namespace tw::server {
namespace {

// FNV-1a over the bytes of every packet the bots send, in order.
std::uint64_t Mix(std::uint64_t digest, const protocol::Packet &packet) {
    for (std::uint8_t byte : packet) {
        digest = (digest ^ byte) * 0x100000001B3ull;
    }
    return digest;
}

TEST(EasyBots, AnswerEveryPromptAsTheServerBotsAlwaysDid) {
    struct Row {
        const char *name;
        LandlordStage stage;
        DealRules deal;
        std::uint64_t digest;
    };
    const Row rows[] = {
        {"call stage, no wild cards", LandlordStage::Call, {false, 4}, 0x500FB8695FBF40EBull},
        {"points, four wild cards", LandlordStage::Points, {true, 4}, 0xA32BF66AE16FD0CCull},
        {"call stage, two wild cards", LandlordStage::Call, {true, 2}, 0x89DCFA552FDB26BCull},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        std::uint64_t digest = 0xCBF29CE484222325ull;
        for (std::uint32_t seed = 1; seed <= 80; ++seed) {
            GameRules rules;
            rules.Stage = row.stage;
            TableGame game(
                rules, [](int, const protocol::Packet &) {}, [](const std::string &) {});
            DealRandom random(seed);
            game.Start(DealGame(random, row.deal), {}, seed);
            for (int step = 0; step < 400 && game.Pending().Kind != PromptKind::None; ++step) {
                const int seat = game.Pending().Seat;
                // What the game keeps of the answers and plays adds up with every hand's count.
                ASSERT_TRUE(bot::IsConsistent(SeatViewOf(game, seat))) << "step " << step;
                const protocol::Packet packet = BotMove(game, seat, bot::Level::Easy);
                digest = Mix(digest, packet);
                ASSERT_TRUE(game.Handle(seat, packet));
            }
        }
        EXPECT_EQ(digest, row.digest) << std::hex << digest;
    }
}

}  // namespace
}  // namespace tw::server
