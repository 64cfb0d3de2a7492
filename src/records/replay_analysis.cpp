// The analysis of the local seat's moves.
#include "records/replay_analysis.h"

#include <algorithm>
#include <numeric>

#include "cards/rules/card.h"
#include "cards/rules/rules_texts.h"
#include "client/texts.h"

namespace tw::records {

namespace {

// The same play to a player: the same kind, the same ranks read, and wild
// cards in the same places, whatever the suits.
bool SamePlay(const bot::Play &a, const bot::Play &b) {
    const auto readings = [](const bot::Play &play) {
        std::vector<std::pair<std::int16_t, bool>> read;
        for (std::size_t k = 0; k < play.Cards.size() && k < play.Ranks.size(); ++k) {
            read.emplace_back(play.Ranks[k], rules::IsWild(play.Cards[k]));
        }
        std::sort(read.begin(), read.end());
        return read;
    };
    return a.Kind == b.Kind && readings(a) == readings(b);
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
