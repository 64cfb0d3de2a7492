// One row of the statistics store per finished game, built from the client's
// own view of the game at its sheet.
#include "records/statistics.h"

#include <algorithm>
#include <ctime>
#include <utility>

#include "cards/rules/reading.h"
#include "client/client.h"
#include "client/texts.h"
#include "game/game_state.h"

namespace tw::records {

void NoteDeal(Client &client) {
    std::optional<platform::Milliseconds> &start = client.records.Statistics.GameStart;
    if (!start) {
        start = client.services.clock.Now();
    }
}

std::optional<platform::GameResult> GameAtSheet(const Client &client,
                                                const protocol::ScoreSheet &sheet) {
    if (client.net.Command.Spectator) {
        return std::nullopt;
    }
    const game::GameState &game = client.game;
    const std::uint8_t own = game.seats.Hands[0].SeatBit & 7;
    const auto row = std::find_if(
        sheet.Rows.begin(), sheet.Rows.end(),
        [own](const protocol::ScoreRow &r) { return own != 0 && (r.SeatMask & 7) == own; });
    if (row == sheet.Rows.end()) {
        return std::nullopt;
    }
    platform::GameResult result;
    result.LoginId = StatisticsPlayer(client);
    result.FinishedAt = static_cast<std::int64_t>(std::time(nullptr));
    result.Landlord = game.seats.Hands[0].IsLandlord;
    // The total before the cap and the tax says who won: a loser with no
    // gold left pays nothing, and its final amount is 0.
    result.Won = row->Total > 0;
    result.Gold = row->Final;
    for (const bot::Turn &turn : client.cards.seen.Turns) {
        if (turn.Seat != 0 || turn.Move.Cards.empty()) {
            continue;
        }
        const rules::PlayKind kind = turn.Move.Kind;
        // A rocket with two cards beside it doubles nothing: it is no rocket.
        if (kind == rules::PlayKind::SoftBomb || kind == rules::PlayKind::HardBomb) {
            ++result.Bombs;
        } else if (kind == rules::PlayKind::Rocket) {
            ++result.Rockets;
        }
    }
    if (sheet.LandlordSwept) {
        result.Sweep = platform::Spring::LandlordSwept;
    } else if (sheet.LandlordWasSwept) {
        result.Sweep = platform::Spring::FarmersSwept;
    }
    // The sheet counts a farmer's kicks, or the landlord's kicks back.
    result.Kicks = std::clamp<int>(row->KickState, 0, 2);
    if (const auto start = client.records.Statistics.GameStart) {
        result.LengthMs = std::max<std::int64_t>(0, (client.services.clock.Now() - *start).count());
    }
    result.Practice = client.records.Practice;
    return result;
}

void RecordGameStatistics(Client &client, const protocol::ScoreSheet &sheet) {
    StatisticsState &statistics = client.records.Statistics;
    std::optional<platform::GameResult> game = GameAtSheet(client, sheet);
    statistics.GameStart.reset();
    if (!game) {
        return;
    }
    // As the records file: the commit waits for the paint, and a game still
    // waiting goes first.
    WritePendingStatistics(client);
    statistics.Pending = std::move(game);
    client.eventEnds.AfterPaint([&client] { WritePendingStatistics(client); });
}

void WritePendingStatistics(Client &client) {
    StatisticsState &statistics = client.records.Statistics;
    if (!statistics.Pending) {
        return;
    }
    const platform::GameResult game = std::move(*statistics.Pending);
    statistics.Pending.reset();
    if (client.services.statistics.AddGame(game)) {
        statistics.FailureReported = false;
    } else if (!statistics.FailureReported) {
        statistics.FailureReported = true;
        // After the sheet's handling: the message box waits for the user.
        client.timers.StatisticsNotice->Start(
            [&client] { client.services.desktop.MessageBox("", texts::kStatisticsNotWritten); });
    }
}

void ResetStatistics(Client &client) {
    client.records.Statistics.GameStart.reset();
}

const std::string &StatisticsPlayer(const Client &client) {
    return client.net.Command.LoginId;
}

void ShowStatisticsWindow(Client &client) {
    // The window reads the store: the last game goes in first.
    WritePendingStatistics(client);
    platform::StatisticsStore &store = client.services.statistics;
    if (store.CanShowWindow()) {
        store.ShowWindow(StatisticsPlayer(client));
    }
}

}  // namespace tw::records
