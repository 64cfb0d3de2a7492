// The replay's analysis of a real game, in the logic and in the window.
#include "analysis_checks.h"

#include <gtest/gtest.h>

#include <QProgressBar>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <set>

#include "app/replay_window.h"
#include "cards/rules/card.h"
#include "client/client.h"
#include "platform/virtual_clock.h"
#include "records/replay_analysis.h"

namespace tw::testing {

namespace {

// Sorted so that comparisons ignore the order of the cards.
std::vector<int> CardIds(const std::vector<rules::CardCode> &cards) {
    std::vector<int> ids;
    for (const rules::CardCode card : cards) {
        ids.push_back(rules::CardIdOf(card));
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The local hand's raised cards as the replay's display shows them.
std::vector<int> RaisedCards(records::Replay &replay) {
    const Client &table = replay.Table();
    std::vector<rules::CardCode> raised;
    for (const platform::Element &e : replay.Display().MainForm.Elements()) {
        // Only the local hand's visible card images count. One drawn above HandTop is raised.
        if (e.Name != "cardImage0" || !e.Visible || e.Top >= table.game.HandTop) {
            continue;
        }
        for (const game::CardSlot &card : table.game.seats.Hands[0].Cards) {
            // The element's Index is matched to the slot of a card in the local hand to find which
            // card it shows.
            if (card.Slot == e.Index) {
                raised.push_back(static_cast<rules::CardCode>(card.Code));
            }
        }
    }
    return CardIds(raised);
}

// Reduces a play to (rank, is wild) pairs, with suits dropped and order ignored. The loop stops at
// the shorter of Cards and Ranks.
std::multiset<std::pair<int, bool>> Readings(const bot::Play &play) {
    std::multiset<std::pair<int, bool>> read;
    for (std::size_t k = 0; k < play.Cards.size() && k < play.Ranks.size(); ++k) {
        read.emplace(play.Ranks[k], rules::IsWild(play.Cards[k]));
    }
    return read;
}

QString Percent(double chance) {
    // Rounds to a whole percent, so 0.42 shows as "42%", matching the move list's text.
    return QString::number(std::lround(chance * 100)) + QLatin1Char('%');
}

}  // namespace

// Walks the moves, pairs each local one (ViewPos 0) in turn with the next kept decision, and
// checks its analysis. The analyses are returned for ExpectChoiceShownOnClick.
std::vector<records::MoveAnalysis> ExpectEveryLocalMoveAnalysed(const records::Replay &replay) {
    std::vector<records::MoveAnalysis> analyses;
    const auto &moves = replay.Moves();
    const auto &decisions = replay.LocalDecisions();
    std::size_t next = 0;
    for (std::size_t m = 0; m < moves.size(); ++m) {
        if (moves[m].ViewPos != 0) {
            continue;
        }
        SCOPED_TRACE("move " + std::to_string(m));
        // Stops at the first local move with no decision left, since the pairing would be off from
        // then on.
        if (next >= decisions.size()) {
            ADD_FAILURE() << "no view kept for the move";
            return analyses;
        }
        const records::LocalDecision &decision = decisions[next++];
        EXPECT_EQ(decision.Move, m);
        EXPECT_TRUE(bot::IsConsistent(decision.Before));
        EXPECT_EQ(decision.Made.IsPass(), moves[m].Passed);
        const records::MoveAnalysis &analysis =
            analyses.emplace_back(records::AnalyseDecision(decision));
        const std::vector<bot::Play> legal = bot::LegalPlays(decision.Before);
        // The suggested play must be one of the legal plays in the position before the move.
        EXPECT_NE(std::find(legal.begin(), legal.end(), analysis.Choice), legal.end());
        EXPECT_FALSE(analysis.ChoiceText.empty());
        for (const double chance : {analysis.WinBefore, analysis.WinAfter}) {
            EXPECT_GE(chance, 0.0);
            EXPECT_LE(chance, 1.0);
        }
        // Suits aside: the same kind, ranks and wild cards.
        const bool same = analysis.Choice.Kind == decision.Made.Kind &&
                          Readings(analysis.Choice) == Readings(decision.Made);
        // Differs must be false exactly when the suggestion matches the play made in kind, ranks
        // and wild cards.
        EXPECT_EQ(analysis.Differs, !same);
        if (same) {
            // When the choice matches the play, the chance of winning cannot change.
            EXPECT_EQ(analysis.WinBefore, analysis.WinAfter);
        }
    }
    // Every kept decision must have been paired with a local move.
    EXPECT_EQ(next, decisions.size());
    return analyses;
}

bool ExpectChoiceShownOnClick(const records::GameLog &log, const records::ReplayOptions &options,
                              const std::vector<records::MoveAnalysis> &analyses) {
    // A copy that shows every hand and hides live controls. The window's replay is built from this
    // copy, not the caller's.
    records::ReplayOptions shown = options;
    shown.ShowHands = true;
    shown.HideLiveControls = true;
    records::Replay replay(log, shown);
    platform::VirtualClock clock;
    app::ReplayWindow window(replay, clock, 1.0);
    window.resize(1024, 768);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto *list = window.findChild<QTableWidget *>();
    auto *progress = window.findChild<QProgressBar *>();
    if (list == nullptr || progress == nullptr) {
        ADD_FAILURE() << "no move list or progress bar";
        return false;
    }
    // The thread reports each move as it is weighed.
    EXPECT_TRUE(QTest::qWaitFor([progress] { return progress->isHidden(); }, 240000));
    bool clicked = false;
    // Rows are looked up by move index, so the window's decisions must line up one to one with the
    // given analyses.
    if (analyses.size() != replay.LocalDecisions().size()) {
        ADD_FAILURE() << "the window's replay keeps other moves";
        return false;
    }
    for (const records::MoveAnalysis &expected : analyses) {
        const int row = static_cast<int>(expected.Move);
        // A differing row shows the suggestion, a newline and the chance before and after. A
        // matching row shows a fixed prefix and the single chance.
        const QString text = expected.Differs
                                 ? QString::fromStdString(expected.ChoiceText) + QLatin1Char('\n') +
                                       Percent(expected.WinBefore) + QString::fromUtf8("→") +
                                       Percent(expected.WinAfter)
                                 : QString::fromUtf8("相同 ") + Percent(expected.WinBefore);
        EXPECT_EQ(list->item(row, 3)->text(), text) << "row " << row;
        // Only the first row whose suggestion differs and is not a pass is clicked, since a pass
        // raises no cards.
        if (clicked || !expected.Differs || expected.Choice.IsPass()) {
            continue;
        }
        SCOPED_TRACE("row " + std::to_string(row));
        list->scrollToItem(list->item(row, 3));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row, 3)).center());
        const int moveStep = replay.Moves()[expected.Move].Step;
        // Clicking the suggestion column steps to just before the move and raises the suggested
        // cards.
        EXPECT_EQ(replay.CurrentStep(), moveStep - 1);
        EXPECT_EQ(RaisedCards(replay), CardIds(expected.Choice.Cards));
        // The rest of the row goes back to the game as it was played.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row, 1)).center());
        // Clicking column 1 of the same row steps to the move as played, with no cards raised.
        EXPECT_EQ(replay.CurrentStep(), moveStep);
        EXPECT_TRUE(RaisedCards(replay).empty());
        clicked = true;
    }
    // False when no row qualified for a click, so the caller can tell that nothing was exercised.
    return clicked;
}

}  // namespace tw::testing
