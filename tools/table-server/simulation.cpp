// The bot-only game loop and its checks.
#include "simulation.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "bots.h"
#include "net/protocol/bidding_messages.h"
#include "net/protocol/deal_messages.h"
#include "net/protocol/kick_messages.h"
#include "net/protocol/play_messages.h"
#include "net/protocol/score_messages.h"

namespace tw::server {

namespace {

// A game takes at most 54 plays and two passes after each; anything longer
// is a game that cannot finish.
constexpr int kMovesPerGame = 400;
// Deals in a row where everybody passes before a game counts as stuck.
constexpr int kRedealsPerGame = 50;
// Every player starts the run with this gold and no points.
constexpr std::int64_t kStartGold = 50000;
// A bot that sinks below this is topped up, so that the cap keeps mattering
// without games running on empty purses.
constexpr std::int64_t kBotGoldFloor = 2000;

// True only for exactly 54 cards with ids 0 to 53, each once: 54 distinct ids whose smallest is 0
// and largest is 53 must cover that range. The size test comes first, so the set is not empty when
// its ends are read.
bool AllCardsOnce(const std::vector<rules::CardCode> &cards) {
    std::set<int> ids;
    for (rules::CardCode card : cards) {
        ids.insert(rules::CardIdOf(card));
    }
    return cards.size() == static_cast<std::size_t>(kDeckSize) && ids.size() == cards.size() &&
           *ids.begin() == 0 && *ids.rbegin() == kDeckSize - 1;
}

// The seat of a player in a game: one seat on after every game.
std::size_t SeatOf(std::size_t player, int game) {
    // In game 1, player 0 sits in seat 1, player 1 in seat 2 and player 2 in seat 0.
    return (player + static_cast<std::size_t>(game)) % 3;
}

std::string Check(int failures, const std::string &good, const std::string &bad) {
    // Gives the good text when nothing failed, otherwise, for example, "cards NOT conserved in 3
    // games".
    return failures == 0 ? good : bad + " in " + std::to_string(failures) + " games";
}

}  // namespace

std::string SimulationReport::Summary() const {
    return std::to_string(Games) + " games, " + std::to_string(Finished) + " finished, " +
           std::to_string(Redeals) + " redeals, " +
           Check(CardsNotConserved, "cards conserved", "cards NOT conserved") + ", " +
           Check(SheetsInconsistent, "sheets consistent", "sheets NOT consistent") + ", " +
           Check(PacketsMalformed, "packets decode", "packets MALFORMED") + ", " +
           Check(BotMovesRejected, "bot moves legal", "bot moves REJECTED");
}

std::string SimulationReport::GoldLines() const {
    std::string lines;
    for (std::size_t player = 0; player < 3; ++player) {
        // The average is over finished games only, and is 0.0 when none finished, so there is no
        // division by zero.
        const double perGame = Finished > 0 ? static_cast<double>(GoldWon[player]) / Finished : 0.0;
        char line[160];
        // snprintf cuts a line longer than the buffer short rather than writing past it.
        std::snprintf(line, sizeof line, "player %zu (%s): gold %lld in %d games, %.2f a game\n",
                      player + 1, std::string(bot::LevelName(Levels[player])).c_str(),
                      static_cast<long long>(GoldWon[player]), Finished, perGame);
        lines += line;
    }
    return lines;
}

bool DecodesCleanly(const protocol::Packet &packet) {
    try {
        // The type byte picks the decoder. A type missing from this list counts as not clean, and
        // a decoder's MalformedPacket becomes false; any other exception passes through.
        switch (packet[protocol::kMsgTypeAt]) {
            case protocol::kDeal:
                protocol::Deal::Decode(packet);
                return true;
            case protocol::kKick:
                protocol::KickReport::Decode(packet);
                return true;
            case protocol::kCallLandlord:
                protocol::CallStage::Decode(packet);
                return true;
            case protocol::kPointsBid:
                protocol::PointsBidding::Decode(packet);
                return true;
            case protocol::kPlayReport:
                protocol::PlayReport::Decode(packet);
                return true;
            case protocol::kScoreSheet:
                protocol::ScoreSheet::Decode(packet);
                return true;
            default:
                return false;
        }
    } catch (const protocol::MalformedPacket &) {
        return false;
    }
}

SimulationReport Simulate(int games, std::uint32_t seed, const GameRules &rules,
                          const DealRules &dealRules, const std::array<bot::Level, 3> &levels) {
    SimulationReport report;
    report.Levels = levels;
    // One generator serves the whole run. Every deal and redeal continues the same draws, so the
    // seed fixes the entire sequence of games.
    DealRandom random(seed);
    std::array<SeatAccount, 3> players;  // each player's account, whichever seat it takes
    players.fill({kStartGold, 0});
    bool packetsBad = false;
    bool botRejected = false;
    // The callbacks only raise flags. Each game clears them first and reads them once the game has
    // finished.
    TableGame game(
        rules, [&](int, const protocol::Packet &packet) { packetsBad |= !DecodesCleanly(packet); },
        [&](const std::string &) { botRejected = true; });

    for (int number = 1; number <= games; ++number) {
        ++report.Games;
        packetsBad = false;
        botRejected = false;
        bool conserved = true;
        int redeals = 0;
        int moves = 0;
        std::array<SeatAccount, 3> accounts{};
        std::array<bot::Level, 3> seatLevels{};
        for (std::size_t player = 0; player < 3; ++player) {
            // Accounts and levels are laid out by seat for this game. The accounts are the copies
            // that this game's gold won is measured against.
            accounts[SeatOf(player, number)] = players[player];
            seatLevels[SeatOf(player, number)] = levels[player];
        }
        // Each deal is checked for conservation before it is played. A redeal deals again from the
        // same generator, up to kRedealsPerGame times.
        do {
            const DealtCards dealt = DealGame(random, dealRules);
            std::vector<rules::CardCode> all(dealt.Bottom.begin(), dealt.Bottom.end());
            for (const auto &hand : dealt.Hands) {
                all.insert(all.end(), hand.begin(), hand.end());
            }
            conserved = conserved && AllCardsOnce(all);
            game.Start(dealt, accounts, static_cast<std::uint32_t>(number));
            // moves is not reset between redeals, so the cap bounds the whole game, redeals
            // included.
            while (game.Pending().Kind != PromptKind::None && moves < kMovesPerGame) {
                const int seat = game.Pending().Seat;
                ++moves;
                const bot::Level level = seatLevels[static_cast<std::size_t>(seat)];
                // When Handle refuses the bot's move, the seat's default move is handled instead,
                // so the game can go on.
                if (!game.Handle(seat, BotMove(game, seat, level))) {
                    // The guard: a seat that cannot move takes the default.
                    game.Handle(seat, game.DefaultMove(seat));
                }
            }
            if (game.CurrentPhase() == Phase::Redeal) {
                ++redeals;
            }
        } while (game.CurrentPhase() == Phase::Redeal && redeals < kRedealsPerGame);
        report.Redeals += redeals;

        // A game still in a redeal, or cut off by the move cap, counts in Games but not in
        // Finished, which fails Passed. Its checks and gold are not recorded.
        if (game.CurrentPhase() != Phase::Over) {
            continue;
        }
        ++report.Finished;
        std::vector<rules::CardCode> all = game.PlayedCards();
        for (int seat = 0; seat < 3; ++seat) {
            all.insert(all.end(), game.HandOf(seat).begin(), game.HandOf(seat).end());
        }
        // The played cards and the hands left must again make the whole deck, and the winner must
        // hold no cards.
        conserved = conserved && AllCardsOnce(all) && game.HandOf(game.Outcome().Winner).empty();
        report.CardsNotConserved += conserved ? 0 : 1;
        const GameOutcome &outcome = game.Outcome();
        report.SheetsInconsistent += SheetConsistent(outcome.Input, outcome.Score) ? 0 : 1;
        report.PacketsMalformed += packetsBad ? 1 : 0;
        report.BotMovesRejected += botRejected ? 1 : 0;
        for (std::size_t player = 0; player < 3; ++player) {
            const std::size_t seat = SeatOf(player, number);
            // Winnings are measured before the floor below is applied, so a top-up is never
            // counted as gold won.
            report.GoldWon[player] += outcome.Score.GoldAfter[seat] - accounts[seat].Gold;
            // A player left with less than kBotGoldFloor gold starts the next game with
            // kBotGoldFloor; for example, GoldAfter of 500 becomes 2000.
            players[player].Gold = std::max(outcome.Score.GoldAfter[seat], kBotGoldFloor);
            players[player].Points = outcome.Score.PointsAfter[seat];
        }
    }
    return report;
}

}  // namespace tw::server
