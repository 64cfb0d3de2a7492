// The fast policy and the playout on open hands.
#include "rollout.h"

#include <algorithm>
#include <cmath>

namespace tw::bot {

using rules::PlayKind;

namespace {

// A playout's stake counts at most 2^1: more, and a few lines of bombs decide the average of
// many (in games with wild cards a bomb alone is worth two doublings); winning comes first.
constexpr int kMaxValueDoublings = 1;
// An opponent this close to going out is blocked at any price.
constexpr int kDangerCards = 2;
// An opponent with this few cards is beaten even when that breaks the plan.
constexpr int kPressCards = 5;
constexpr int kBeatingMovesWeighed = 6;

int Cards(const OpenGame &game, int seat) {
    return CardTotal(game.Hands[At(seat)]);
}

int FewestOpponentCards(const OpenGame &game, int seat) {
    int fewest = rules::kMaxCards;
    for (int other = 0; other < 3; ++other) {
        if (!SameSide(game, seat, other)) {
            fewest = std::min(fewest, Cards(game, other));
        }
    }
    return fewest;
}

}  // namespace

bool SameSide(const OpenGame &game, int a, int b) {
    return a == b || (a != game.Landlord && b != game.Landlord);
}

int BombDoublings(PlayKind kind, const WildRules &wild) {
    if (kind == PlayKind::SoftBomb) {
        return 1;
    }
    if (kind == PlayKind::HardBomb || kind == PlayKind::Rocket) {
        return wild.Count > 0 ? 2 : 1;
    }
    return 0;
}

void ApplyMove(OpenGame &game, const Move &move) {
    const int seat = game.ToAct;
    if (move.IsPass()) {
        game.ToAct = NextSeat(seat);
        if (game.ToAct == game.LastSeat) {
            game.Last = Move{};
        }
        return;
    }
    Remove(game.Hands[At(seat)], move);
    ++game.PlaysMade[At(seat)];
    game.Doublings += BombDoublings(move.Kind, game.Wild);
    game.Last = move;
    game.LastSeat = seat;
    game.ToAct = NextSeat(seat);
}

int Winner(const OpenGame &game) {
    for (int seat = 0; seat < 3; ++seat) {
        if (Cards(game, seat) == 0) {
            return seat;
        }
    }
    return -1;
}

double SideValue(const OpenGame &game, int seat) {
    const int winner = Winner(game);
    if (winner < 0) {
        return 0.0;
    }
    int doublings = game.Doublings;
    const int landlord = game.Landlord;
    if (winner == landlord) {
        int farmerPlays = 0;
        for (int other = 0; other < 3; ++other) {
            farmerPlays += other == landlord ? 0 : game.PlaysMade[At(other)];
        }
        doublings += farmerPlays == 0 ? 1 : 0;
    } else if (game.PlaysMade[At(landlord)] == 1) {
        doublings += 1;
    }
    const double stake = std::ldexp(1.0, std::min(doublings, kMaxValueDoublings));
    return SameSide(game, seat, winner) ? stake : -stake;
}

const Plan &Policy::PlanOf(const OpenGame &game, int seat) {
    const Counts &hand = game.Hands[At(seat)];
    if (!valid_[At(seat)] || planned_[At(seat)] != hand) {
        plans_[At(seat)] = Decompose(hand, game.Wild);
        planned_[At(seat)] = hand;
        valid_[At(seat)] = true;
    }
    return plans_[At(seat)];
}

Move Policy::Choose(const OpenGame &game) {
    return game.Last.IsPass() ? Lead(game) : Follow(game);
}

Move Policy::Lead(const OpenGame &game) {
    const int seat = game.ToAct;
    const Plan &plan = PlanOf(game, seat);
    if (plan.Count == 1) {
        return plan.Groups[0];
    }
    const int next = NextSeat(seat);
    // Feed a partner who is next and about to go out: its lowest card is likely to do.
    if (SameSide(game, seat, next) && Cards(game, next) == 1) {
        for (int rank = rules::kLowestRank; rank <= rules::kBigJokerRank; ++rank) {
            if (game.Hands[At(seat)][At(rank)] > 0) {
                Move single{PlayKind::Single, 1, static_cast<std::int8_t>(rank), {}};
                single.Take[At(rank)] = 1;
                return single;
            }
        }
    }
    // With two groups left and one of them a bomb, the bomb takes the lead back.
    if (plan.Count == 2) {
        for (int g = 0; g < 2; ++g) {
            if (IsBomb(plan.Groups[At(g)].Kind)) {
                return plan.Groups[At(g)];
            }
        }
    }
    const int fewest = FewestOpponentCards(game, seat);
    const Move *best = nullptr;
    int bestScore = 0;
    for (int g = 0; g < plan.Count; ++g) {
        const Move &group = plan.Groups[At(g)];
        if (IsBomb(group.Kind) || group.Kind == PlayKind::RocketWithTwo) {
            continue;
        }
        int score = group.Key * 2 - (group.Cards >= 5 ? 6 : 0) - group.Cards;
        // Nothing the opponent about to go out could simply follow.
        if (group.Cards == fewest && group.Cards <= kDangerCards) {
            score = 100 - group.Key;
        }
        if (best == nullptr || score < bestScore) {
            best = &group;
            bestScore = score;
        }
    }
    return best != nullptr ? *best : plan.Groups[0];
}

Move Policy::CheapestBeating(const OpenGame &game, bool bombs, int &groupsLeft) {
    const Counts &hand = game.Hands[At(game.ToAct)];
    GenerateMoves(hand, game.Last, game.Wild, moves_);
    const Move *best = nullptr;
    int bestCost = 0;
    int weighed = 0;
    for (const Move &move : moves_) {
        // The lowest few beating moves are enough to find a cheap one.
        if (IsBomb(move.Kind) != bombs || weighed == kBeatingMovesWeighed) {
            continue;
        }
        ++weighed;
        Counts after = hand;
        Remove(after, move);
        const int groups = QuickGroups(after);
        const int cost = groups * 32 + move.Key;
        if (best == nullptr || cost < bestCost) {
            best = &move;
            bestCost = cost;
            groupsLeft = groups;
        }
    }
    return best != nullptr ? *best : Move{};
}

Move Policy::Follow(const OpenGame &game) {
    const int seat = game.ToAct;
    const int held = Cards(game, seat);
    const Plan &plan = PlanOf(game, seat);
    if (plan.Count == 1 && Beats(plan.Groups[0], game.Last)) {
        return plan.Groups[0];
    }
    const bool partnerLeads = SameSide(game, seat, game.LastSeat);
    const int threat = Cards(game, game.LastSeat);
    if (partnerLeads) {
        // Only to go out at once; otherwise the partner's play stands.
        if (held <= 4) {
            GenerateMoves(game.Hands[At(seat)], game.Last, game.Wild, moves_);
            for (const Move &move : moves_) {
                if (move.Cards == held) {
                    return move;
                }
            }
        }
        return Move{};
    }
    const Move *best = nullptr;
    for (int g = 0; g < plan.Count; ++g) {
        const Move &group = plan.Groups[At(g)];
        if (!IsBomb(group.Kind) && Beats(group, game.Last) &&
            (best == nullptr || group.Key < best->Key)) {
            best = &group;
        }
    }
    if (best != nullptr) {
        return *best;
    }
    // Breaking a group to beat is worth it when it costs no extra play, when the player is
    // close to going out, or for the landlord against small plays.
    const bool landlord = seat == game.Landlord;
    int groupsLeft = 0;
    const Move broken = CheapestBeating(game, false, groupsLeft);
    if (!broken.IsPass() &&
        (groupsLeft < QuickGroups(game.Hands[At(seat)]) || threat <= kPressCards ||
         (landlord && game.Last.Cards <= 2 && broken.Key <= rules::kTwoRank))) {
        return broken;
    }
    if (threat <= kPressCards || plan.Count <= 3) {
        return CheapestBeating(game, true, groupsLeft);
    }
    return Move{};
}

void PlayOut(OpenGame &game, Policy &policy) {
    // Each play takes at least one card and passes alternate with plays, so this bound is never
    // reached by a sound game; it guards against a move that took nothing.
    for (int step = 0; step < 200 && Winner(game) < 0; ++step) {
        ApplyMove(game, policy.Choose(game));
    }
}

}  // namespace tw::bot
