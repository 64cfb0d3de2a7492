// One seeded whole game of the table server's own game logic with easy bots
// in every seat, for the suites that feed one seat's packets to a client and
// check what it makes of them against what the server knows.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "bots.h"
#include "deck.h"
#include "net/protocol/packet.h"
#include "table_game.h"

namespace tw::testing {

struct SeededGame {
    std::uint32_t seed = 1;
    int localSeat = 0;
    server::LandlordStage stage = server::LandlordStage::Call;
    int wildCount = 0;  // 0: no wild cards
};

class SeededServerGame {
public:
    // A game far longer than this is stuck.
    static constexpr int kMovesPerGame = 400;
    static constexpr int kRedealsPerGame = 20;

    // The packets for the local seat go to `toLocalSeat`.
    SeededServerGame(const SeededGame &game,
                     std::function<void(const protocol::Packet &)> toLocalSeat)
        : game_(game),
          table_(
              Rules(game),
              [this](int seat, const protocol::Packet &packet) {
                  if (seat == game_.localSeat) {
                      toLocalSeat_(packet);
                  }
              },
              [](const std::string &) {}),
          toLocalSeat_(std::move(toLocalSeat)) {}

    // Deals (again while nobody calls) and plays to the sheet. `dealt` sees
    // each deal before it goes out; `step` runs after the deal (move -1)
    // and after every move.
    void Play(const std::function<void(const server::DealtCards &)> &dealt,
              const std::function<void(int move)> &step) {
        server::DealRules dealRules;
        dealRules.Wild = game_.wildCount > 0;
        dealRules.WildCount = game_.wildCount;
        server::DealRandom random(game_.seed);
        std::array<server::SeatAccount, 3> accounts;
        accounts.fill({50000, 0});
        for (int deal = 0; deal < kRedealsPerGame; ++deal) {
            const server::DealtCards cards = server::DealGame(random, dealRules);
            dealt(cards);
            table_.Start(cards, accounts, 1);
            step(-1);
            for (int move = 0;
                 table_.Pending().Kind != server::PromptKind::None && move < kMovesPerGame;
                 ++move) {
                const int seat = table_.Pending().Seat;
                if (!table_.Handle(seat, server::BotMove(table_, seat, bot::Level::Easy))) {
                    table_.Handle(seat, table_.DefaultMove(seat));
                }
                step(move);
            }
            if (table_.CurrentPhase() != server::Phase::Redeal) {
                break;
            }
        }
        EXPECT_EQ(table_.CurrentPhase(), server::Phase::Over);
    }

    const server::TableGame &Table() const { return table_; }

private:
    static server::GameRules Rules(const SeededGame &game) {
        server::GameRules rules;
        rules.Stage = game.stage;
        return rules;
    }

    SeededGame game_;
    server::TableGame table_;
    std::function<void(const protocol::Packet &)> toLocalSeat_;
};

}  // namespace tw::testing
