// Calling, bidding and kicking: the easy level by hand strength, the others by the chance of
// winning that playouts over deals of the unseen cards give.
#include <algorithm>

#include "easy.h"
#include "effort.h"
#include "sampling.h"

namespace tw::bot {

namespace {

// A call or a bid is worth its risk from about even chances; a kick doubles the stake of both
// sides, so it waits for a clearer edge.
constexpr double kCallChance = 0.5;
constexpr double kBid10Chance = 0.45;
constexpr double kBid20Chance = 0.53;
constexpr double kBid30Chance = 0.62;
constexpr double kKickChance = 0.58;

// Before the landlord is known: this seat as landlord with three drawn bottom cards.
OpenGame DrawAsLandlord(const Knowledge &known, int seat, Random &random) {
    std::array<std::int8_t, 54> pool{};
    int size = 0;
    for (int index = 0; index < kCountsSize; ++index) {
        for (int k = 0; k < known.Unseen[At(index)] && size < 54; ++k) {
            pool[At(size++)] = static_cast<std::int8_t>(index);
        }
    }
    for (int k = size - 1; k > 0; --k) {
        std::swap(pool[At(k)], pool[random.Draw(static_cast<std::uint32_t>(k + 1))]);
    }
    OpenGame game;
    game.Wild = known.Wild;
    game.Landlord = seat;
    game.ToAct = seat;
    game.Hands[At(seat)] = known.Own;
    // Seats as dealt: 17 to each other seat, the rest (the bottom) to this one.
    const std::array<int, 2> others = {NextSeat(seat), NextSeat(NextSeat(seat))};
    int next = 0;
    for (int other : others) {
        for (int k = 0; k < 17 && next < size; ++k) {
            ++game.Hands[At(other)][At(pool[At(next++)])];
        }
    }
    while (next < size) {
        ++game.Hands[At(seat)][At(pool[At(next++)])];
    }
    return game;
}

double WinChance(const SeatView &view, Level level, std::uint32_t seed) {
    const int samples = EffortOf(level).StageSamples;
    Random random(DecisionSeed(seed, view.Seat, 1000 + static_cast<int>(view.StageHistory.size())));
    const Knowledge known = KnowledgeOf(view);
    Policy policy;
    int wins = 0;
    if (view.Landlord < 0) {
        for (int sample = 0; sample < samples; ++sample) {
            OpenGame game = DrawAsLandlord(known, view.Seat, random);
            PlayOut(game, policy);
            wins += Winner(game) == view.Seat;
        }
    } else {
        const Sampler sampler(view, known);
        for (int sample = 0; sample < samples; ++sample) {
            OpenGame game = sampler.Draw(random);
            game.ToAct = view.Landlord;
            PlayOut(game, policy);
            wins += SameSide(game, view.Seat, Winner(game));
        }
    }
    return samples > 0 ? static_cast<double>(wins) / samples : 0.0;
}

// A view that does not add up gets the easy answer.
bool UsesPlayouts(const SeatView &view, Level level) {
    return level != Level::Easy && IsConsistent(view);
}

}  // namespace

bool DecideCall(const SeatView &view, Level level, std::uint32_t seed) {
    if (!UsesPlayouts(view, level)) {
        return EasyCall(view);
    }
    return WinChance(view, level, seed) >= kCallChance;
}

int DecideBid(const SeatView &view, Level level, std::uint32_t seed) {
    if (!UsesPlayouts(view, level)) {
        return EasyBid(view);
    }
    const double chance = WinChance(view, level, seed);
    const int wanted = chance >= kBid30Chance   ? 30
                       : chance >= kBid20Chance ? 20
                       : chance >= kBid10Chance ? 10
                                                : 0;
    return wanted <= HighestBid(view) ? 0 : wanted;
}

bool DecideKick(const SeatView &view, int kickLevel, Level level, std::uint32_t seed) {
    if (kickLevel < 1 || kickLevel > 4 || view.Landlord < 0) {
        return false;
    }
    if (!UsesPlayouts(view, level)) {
        return EasyKick(view);
    }
    return WinChance(view, level, seed) >= kKickChance;
}

}  // namespace tw::bot
