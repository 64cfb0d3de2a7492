// The analysis of the local seat's moves.
#include "records/replay_analysis.h"

#include <algorithm>
#include <numeric>

#include "cards/rules/card.h"
#include "cards/rules/rules_texts.h"
#include "client/texts.h"

namespace tw::records {

namespace {

// The same cards read the same way, in any order.
bool SamePlay(const bot::Play &a, const bot::Play &b) {
    if (a.Kind != b.Kind || a.Cards.size() != b.Cards.size() || a.Ranks.size() != b.Ranks.size()) {
        return false;
    }
    std::vector<std::pair<rules::CardCode, std::int16_t>> left;
    std::vector<std::pair<rules::CardCode, std::int16_t>> right;
    for (std::size_t k = 0; k < a.Cards.size() && k < a.Ranks.size(); ++k) {
        left.emplace_back(a.Cards[k], a.Ranks[k]);
        right.emplace_back(b.Cards[k], b.Ranks[k]);
    }
    std::sort(left.begin(), left.end());
    std::sort(right.begin(), right.end());
    return left == right;
}

// The same move of the same game always draws the same deals.
std::uint32_t DecisionSeedOf(const LocalDecision &decision) {
    return static_cast<std::uint32_t>(decision.Before.Plays.size() * 7919u + decision.Move);
}

}  // namespace

std::string PlayText(const bot::Play &play) {
    if (play.IsPass()) {
        return texts::kReplayPass;
    }
    std::vector<std::size_t> order(std::min(play.Cards.size(), play.Ranks.size()));
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&play](std::size_t a, std::size_t b) {
        return play.Ranks[a] > play.Ranks[b];
    });
    std::string text;
    for (std::size_t k : order) {
        if (!text.empty()) {
            text += ' ';
        }
        text += rules::RankName(play.Ranks[k]);
        if (rules::IsWild(play.Cards[k])) {
            text += texts::kReplayWildMark;
        }
    }
    return text;
}

MoveAnalysis AnalyseDecision(const LocalDecision &decision) {
    MoveAnalysis analysis;
    analysis.Move = decision.Move;
    const std::uint32_t seed = DecisionSeedOf(decision);
    analysis.Choice = bot::DecidePlay(decision.Before, bot::Level::Hard, seed);
    analysis.ChoiceText = PlayText(analysis.Choice);
    analysis.Differs = !SamePlay(analysis.Choice, decision.Made);
    const std::vector<double> chances =
        bot::WinChances(decision.Before, {analysis.Choice, decision.Made}, bot::Level::Hard, seed);
    if (chances.size() == 2) {
        analysis.WinBefore = chances[0];
        analysis.WinAfter = analysis.Differs ? chances[1] : chances[0];
    }
    return analysis;
}

}  // namespace tw::records
