// The bot arena: two players on the same seeded deals, each deal played once with either side
// as landlord, with and without wild cards; win percentage, average point difference under the
// table's doublings, their 95% margins, and the time of each decision.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cards/bot/bot.h"
#include "cards/bot/table.h"

namespace {

using tw::bot::Level;
using tw::bot::Play;
using tw::bot::SeatView;

// The floors besides the levels: any legal play at random, and the play with the most cards.
enum class PlayerKind { Level, Random, Greedy };

// A contestant in the arena. Name keys the timing map and labels the output. Strength reaches
// DecidePlay only when Kind is Level; the two floors carry Level::Easy, which nothing reads.
struct Player {
    std::string Name;
    PlayerKind Kind = PlayerKind::Level;
    Level Strength = Level::Normal;
};

// The names "random" and "greedy" are checked before ParseLevel, so they take precedence. Any
// other name ParseLevel rejects gives nullopt, which main answers with the usage text.
std::optional<Player> ParsePlayer(std::string_view name) {
    if (name == "random") {
        return Player{"random", PlayerKind::Random, Level::Easy};
    }
    if (name == "greedy") {
        return Player{"greedy", PlayerKind::Greedy, Level::Easy};
    }
    if (const auto level = tw::bot::ParseLevel(name)) {
        return Player{std::string(name), PlayerKind::Level, *level};
    }
    return std::nullopt;
}

// Wall-clock and processor time of each decision: on a shared machine the wall clock also
// counts the time other programs held the core.
struct Timings {
    std::vector<double> Milliseconds;
    std::vector<double> CpuMilliseconds;
};

// Only the calling thread's CPU time, in milliseconds. For example, 2 s and 500000 ns gives 2000 +
// 0.5 = 2000.5.
double CpuMillisecondsNow() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Only level players are timed, and each decision adds one wall sample and one CPU sample under
// the player's name. Random and greedy players choose from LegalPlays untimed. When no play is
// legal, a default Play goes back to PlayGame for Apply to judge.
Play Decide(const Player &player, const SeatView &view, std::uint32_t seed,
            std::map<std::string, Timings> &timings) {
    if (player.Kind == PlayerKind::Level) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = CpuMillisecondsNow();
        Play play = tw::bot::DecidePlay(view, player.Strength, seed);
        const std::chrono::duration<double, std::milli> spent =
            std::chrono::steady_clock::now() - start;
        // The first use of a name creates its map entry, so only players who decided at least once
        // show up in PrintTimes.
        timings[player.Name].Milliseconds.push_back(spent.count());
        timings[player.Name].CpuMilliseconds.push_back(CpuMillisecondsNow() - cpuStart);
        return play;
    }
    std::vector<Play> plays = tw::bot::LegalPlays(view);
    if (plays.empty()) {
        return {};
    }
    if (player.Kind == PlayerKind::Random) {
        // A small mix of the seed: the same deal gives the same random game.
        std::uint32_t mixed = seed * 2654435761u + static_cast<std::uint32_t>(view.Plays.size());
        mixed ^= mixed >> 15;
        return plays[mixed % plays.size()];
    }
    // When several plays tie for the most cards, max_element returns the first of them in
    // LegalPlays order.
    return *std::max_element(plays.begin(), plays.end(), [](const Play &a, const Play &b) {
        return a.Cards.size() < b.Cards.size();
    });
}

// Keeps running sums, so PrintTally can get the variance as the mean of squares minus the square
// of the mean without storing each game.
struct SideTally {
    int Games = 0;
    int Wins = 0;
    double Points = 0;
    double PointsSquared = 0;

    void Add(bool won, double points) {
        ++Games;
        // The bool adds 1 for a win and 0 for a loss.
        Wins += won;
        Points += points;
        PointsSquared += points * points;
    }
    // Sums the raw sums, so the merged tally equals one built over the games of both sides.
    void Add(const SideTally &other) {
        Games += other.Games;
        Wins += other.Wins;
        Points += other.Points;
        PointsSquared += other.PointsSquared;
    }
};

// Each margin is 1.96 standard errors: sqrt(p(1-p)/n) for the win rate and sqrt(variance/n) for
// points. For example, 60 wins in 100 games gives WP 0.600 +- 1.96*sqrt(0.0024) = 0.096.
void PrintTally(const char *label, const SideTally &tally) {
    if (tally.Games == 0) {
        return;
    }
    const double n = tally.Games;
    const double wp = tally.Wins / n;
    const double adp = tally.Points / n;
    // Rounding can make the mean of squares minus the squared mean slightly negative, and sqrt of
    // that would be NaN.
    const double variance = std::max(0.0, tally.PointsSquared / n - adp * adp);
    std::printf("  %-22s games %5d  WP %.3f +- %.3f  ADP %+7.3f +- %.3f\n", label, tally.Games, wp,
                1.96 * std::sqrt(wp * (1 - wp) / n), adp, 1.96 * std::sqrt(variance / n));
}

// The outcome from player A's side, whichever seat A held.
struct GameResult {
    bool AWon = false;
    double APoints = 0;
    int Illegal = 0;
};

// Plays one deal on a fresh Table. The landlord seat asks landlordPlayer, and both other seats ask
// farmerPlayer. The 400-step cap ends a game that never reaches Over.
GameResult PlayGame(const tw::bot::DealtHands &dealt, int landlord, const Player &landlordPlayer,
                    const Player &farmerPlayer, bool aIsLandlord, std::uint32_t seed,
                    std::map<std::string, Timings> &timings, bool trace) {
    tw::bot::Table table(dealt, landlord, 1);
    GameResult result;
    for (int step = 0; step < 400 && !table.Over(); ++step) {
        const int seat = table.ToAct();
        const Player &player = seat == landlord ? landlordPlayer : farmerPlayer;
        const SeatView view = table.ViewOf(seat);
        // Adding the seat gives the two farmer seats different seeds even though the same player
        // drives both.
        const Play play = Decide(player, view, seed + static_cast<std::uint32_t>(seat), timings);
        if (trace) {
            std::printf("    seat %d (%s%s, %zu cards):", seat, player.Name.c_str(),
                        seat == landlord ? ", landlord" : "", view.Hand.size());
            for (std::int16_t rank : play.Ranks) {
                std::printf(" %d", rank);
            }
            std::printf("%s\n", play.IsPass() ? " pass" : "");
        }
        if (!table.Apply(play)) {
            ++result.Illegal;
            // An illegal answer costs the seat its turn: a pass where it may, else its first
            // legal play.
            const auto legal = tw::bot::LegalPlays(view);
            // If nothing is legal, or the fallback is refused too, the loop stops and the points
            // are read from the unfinished table.
            if (legal.empty() || !table.Apply(legal.front())) {
                break;
            }
        }
    }
    const auto points = table.Points();
    const bool landlordWon = table.Winner() == landlord;
    // Points are indexed by seat. When A plays the farmers, A's figure is the negated landlord
    // score.
    const double landlordPoints = static_cast<double>(points[static_cast<std::size_t>(landlord)]);
    // True when A is landlord and the landlord won, or A is a farmer and the landlord lost.
    result.AWon = aIsLandlord == landlordWon;
    result.APoints = aIsLandlord ? landlordPoints : -landlordPoints;
    return result;
}

// Takes the vector by value, so sorting leaves the stored samples alone. The p99 index is
// size*99/100, clamped: 50 samples give index 49 (the maximum), and 1000 give index 990.
void PrintSpread(const char *label, const std::string &name, std::vector<double> sorted) {
    if (sorted.empty()) {
        return;
    }
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (double ms : sorted) {
        sum += ms;
    }
    const auto p99 = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
    std::printf("  %s %-8s decisions %7zu  mean %7.3f ms  p99 %7.3f ms  max %7.3f ms\n", label,
                name.c_str(), sorted.size(), sum / static_cast<double>(sorted.size()), p99,
                sorted.back());
}

void PrintTimes(const std::map<std::string, Timings> &timings) {
    // The map iterates in name order. A player facing itself pools both sides' samples under one
    // name.
    for (const auto &[name, timing] : timings) {
        PrintSpread("wall", name, timing.Milliseconds);
        PrintSpread("cpu ", name, timing.CpuMilliseconds);
    }
}

int Usage() {
    std::fprintf(stderr,
                 "usage: bot_arena A B [--deals N] [--wild 0..4] [--seed S] [--trace DEAL]\n"
                 "  players: easy normal hard random greedy\n");
    // Exit code 2 for bad usage, apart from the 1 main returns for illegal answers.
    return 2;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 3) {
        return Usage();
    }
    const auto a = ParsePlayer(argv[1]);
    const auto b = ParsePlayer(argv[2]);
    if (!a || !b) {
        return Usage();
    }
    int deals = 200;
    int traced = -1;
    int wild = 0;
    std::uint32_t seed = 1;
    // Options come as name-value pairs from argv[3] on; an unpaired last word is ignored. strtol
    // yields 0 for non-numeric text, so "--deals x" prints usage while "--seed x" sets seed 0.
    for (int k = 3; k + 1 < argc; k += 2) {
        const std::string_view option = argv[k];
        const long value = std::strtol(argv[k + 1], nullptr, 10);
        if (option == "--deals" && value > 0) {
            deals = static_cast<int>(value);
        } else if (option == "--wild" && value >= 0 && value <= 4) {
            wild = static_cast<int>(value);
        } else if (option == "--trace" && value >= 0) {
            traced = static_cast<int>(value);
        } else if (option == "--seed" && value >= 0) {
            seed = static_cast<std::uint32_t>(value);
        } else {
            return Usage();
        }
    }
    SideTally asLandlord;
    SideTally asFarmers;
    int illegal = 0;
    std::map<std::string, Timings> timings;
    for (int deal = 0; deal < deals; ++deal) {
        // For example, seed 1 and deal 5 give 100008. Both games of a deal share this seed, and
        // the landlord seat rotates 0, 1, 2 with the deal number.
        const std::uint32_t dealSeed = seed * 100003u + static_cast<std::uint32_t>(deal);
        const tw::bot::DealtHands dealt = tw::bot::DealSeeded(dealSeed, wild);
        const int landlord = deal % 3;
        const bool trace = deal == traced;
        // The same cards and seeds are played twice: A holds the landlord seat first, then both
        // farmer seats.
        const GameResult first = PlayGame(dealt, landlord, *a, *b, true, dealSeed, timings, trace);
        asLandlord.Add(first.AWon, first.APoints);
        const GameResult second =
            PlayGame(dealt, landlord, *b, *a, false, dealSeed, timings, trace);
        asFarmers.Add(second.AWon, second.APoints);
        illegal += first.Illegal + second.Illegal;
    }
    SideTally overall = asLandlord;
    overall.Add(asFarmers);
    std::printf("%s vs %s, %d deals, %d wild cards, seed %u (figures for %s)\n", a->Name.c_str(),
                b->Name.c_str(), deals, wild, seed, a->Name.c_str());
    PrintTally((a->Name + " as landlord").c_str(), asLandlord);
    PrintTally((a->Name + " as farmers").c_str(), asFarmers);
    PrintTally("overall", overall);
    std::printf("  illegal answers %d\n", illegal);
    PrintTimes(timings);
    // Exits 1 if any game had an illegal answer.
    return illegal == 0 ? 0 : 1;
}
