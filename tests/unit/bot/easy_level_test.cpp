// The easy level answers every prompt of seeded table-server games as the server's bots do.
#include <gtest/gtest.h>

#include "bots.h"
#include "cards/bot/bot.h"
#include "cards/rules/play_claim.h"
#include "deck.h"
#include "net/protocol/bidding_messages.h"
#include "net/protocol/kick_messages.h"
#include "net/protocol/play_messages.h"
#include "table_game.h"

namespace tw::bot {
namespace {

namespace proto = tw::protocol;
using server::PromptKind;

// What the prompted seat may know, from the game and the answers seen so far.
SeatView ViewAt(const server::TableGame &game, const server::DealtCards &dealt, int seat,
                const std::vector<Turn> &plays, const std::vector<StageAnswer> &stage) {
    // The view is built from the game state before the prompt is answered, so it matches what the
    // server bot saw when it chose its packet.
    SeatView view;
    view.Seat = seat;
    view.Hand = game.HandOf(seat);
    view.Landlord = game.Landlord();
    // Until a landlord is chosen, Landlord is negative and Bottom stays empty.
    if (view.Landlord >= 0) {
        view.Bottom.assign(game.Bottom().begin(), game.Bottom().end());
    }
    view.WildRank = game.WildRank();
    view.WildCards = dealt.WildCards;
    // Card counts cover all three seats, the prompted one included.
    for (int other = 0; other < 3; ++other) {
        view.CardCounts[static_cast<std::size_t>(other)] =
            static_cast<int>(game.HandOf(other).size());
    }
    view.Plays = plays;
    view.StageHistory = stage;
    return view;
}

// The server's answer as a play of the library: the cards by id, read as the referee reads them.
Play PlayOfRequest(const proto::PlayRequest &request, const std::vector<rules::CardCode> &hand) {
    // A pass becomes a default Play with no cards and no ranks.
    if (request.IsPass) {
        return {};
    }
    const auto kind = static_cast<rules::PlayKind>(request.Kind);
    const rules::PlayClaim claim = rules::ClaimFromWire(
        kind, std::span<const std::uint8_t>(request.CardIds.data(), request.Count),
        std::span<const rules::WildRecord>(request.WildRecords.data(), request.WildCount), hand);
    Play play{kind, {}, {}};
    // Cards are gathered in claim order from the hand by card id, and Ranks gets one entry per
    // claimed card, so the result can be compared with DecidePlay's answer.
    for (int p = 0; p < claim.count; ++p) {
        for (rules::CardCode card : hand) {
            if (rules::CardIdOf(card) == claim.cardIds[static_cast<std::size_t>(p)]) {
                play.Cards.push_back(card);
            }
        }
        play.Ranks.push_back(claim.ranks[static_cast<std::size_t>(p)]);
    }
    return play;
}

// Each row plays 60 seeded games on the table server. Each prompt is answered by the server's easy
// bot, and the library's Decide function for that prompt, given the same view and seed, must give
// the same answer.
TEST(EasyLevel, AnswersEveryPromptAsTheServerBotsDo) {
    struct Row {
        const char *name;
        server::LandlordStage stage;
        server::DealRules deal;
    };
    const Row rows[] = {
        {"call stage, no wild cards", server::LandlordStage::Call, {false, 4}},
        {"points, four wild cards", server::LandlordStage::Points, {true, 4}},
        {"call stage, two wild cards", server::LandlordStage::Call, {true, 2}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        int answers = 0;
        for (std::uint32_t seed = 1; seed <= 60; ++seed) {
            server::GameRules rules;
            rules.Stage = row.stage;
            server::TableGame game(
                rules, [](int, const proto::Packet &) {}, [](const std::string &) {});
            server::DealRandom random(seed);
            const server::DealtCards dealt = server::DealGame(random, row.deal);
            game.Start(dealt, {}, seed);
            std::vector<Turn> plays;
            std::vector<StageAnswer> stage;
            // The loop ends when no prompt is pending, and the 300-step cap stops a game that
            // never ends.
            for (int step = 0; step < 300 && game.Pending().Kind != PromptKind::None; ++step) {
                const server::Prompt prompt = game.Pending();
                const int seat = prompt.Seat;
                const proto::Packet packet = server::BotMove(game, seat, bot::Level::Easy);
                const SeatView view = ViewAt(game, dealt, seat, plays, stage);
                SCOPED_TRACE("seed " + std::to_string(seed) + ", step " + std::to_string(step));
                switch (prompt.Kind) {
                    case PromptKind::Call: {
                        const bool called = proto::CallAnswer::Decode(packet).Called;
                        EXPECT_EQ(DecideCall(view, Level::Easy, seed), called);
                        // A call is recorded as value 1 or 0, and it counts as having spoken only
                        // when made.
                        stage.push_back({StageAnswer::Kind::Call, seat, called ? 1 : 0, called});
                        break;
                    }
                    case PromptKind::Bid: {
                        const int points = proto::PointsBid::Decode(packet).Points;
                        EXPECT_EQ(DecideBid(view, Level::Easy, seed), points);
                        // A bid of 0 is recorded as a bid that did not speak.
                        stage.push_back({StageAnswer::Kind::Bid, seat, points, points > 0});
                        break;
                    }
                    case PromptKind::Kick: {
                        const bool made =
                            proto::KickAnswer::Decode(packet).Answer != proto::kKickDeclined;
                        EXPECT_EQ(DecideKick(view, prompt.KickLevel, Level::Easy, seed), made);
                        // A kick records the level it was offered at, and whether it was made.
                        stage.push_back({StageAnswer::Kind::Kick, seat, prompt.KickLevel, made});
                        break;
                    }
                    case PromptKind::Play: {
                        const Play expected =
                            PlayOfRequest(proto::PlayRequest::Decode(packet), view.Hand);
                        EXPECT_EQ(DecidePlay(view, Level::Easy, seed), expected);
                        // The server's play is what enters the history, so later views match the
                        // game the server is running.
                        plays.push_back({seat, expected});
                        break;
                    }
                    case PromptKind::None:
                        break;
                }
                ++answers;
                // ASSERT stops the whole row at the first packet the game rejects, since the game
                // would then not move on.
                ASSERT_TRUE(game.Handle(seat, packet));
            }
        }
        // Over 60 games per row, more than 1000 answers shows the comparisons really ran.
        EXPECT_GT(answers, 1000);
    }
}

}  // namespace
}  // namespace tw::bot
