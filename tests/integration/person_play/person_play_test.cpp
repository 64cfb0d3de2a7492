// Whole games as a person plays them: a real client on the real Qt services,
// its windows clicked with QTest under the offscreen platform, seated by
// this process as the game hall "Brelholt" at the real table server with two
// bots, several seeds one after another.
//
// The player answers every prompt the moment it opens: calls, bids and kicks
// by their buttons, sometimes yes, sometimes no; on its play turn it raises
// cards by clicking them and plays them with the play button or the right
// mouse button, passes, presses the hint one or more times and plays what it
// raised, and, whenever its hand holds a selection that reads several ways,
// plays that and picks a reading in the dialog, on its second page when the
// reading is the fifth or later. After each score sheet it presses continue
// and the next game is dealt.
//
// The server's log then shows that the person answered everything itself
// (no step-in) and that nothing it sent was refused; the client's hand at
// each sheet holds what it was dealt less what the server took from it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "app/table_windows.h"
#include "cards/reading_dialog.h"
#include "cards/rules/compare.h"
#include "cards/rules/hint.h"
#include "cards/rules/recognise.h"
#include "client/client.h"
#include "game/bidding.h"
#include "game/game_state.h"
#include "game/kicks.h"
#include "game/landlord.h"
#include "in_process_client.h"
#include "qt_test_support.h"
#include "records/game_records.h"
#include "server_run.h"
#include "table/forms.h"

namespace {

using namespace std::chrono_literals;
namespace rules = tw::rules;
using tw::platform::Element;
using tw::platform::Form;
using tw::platform::qt::FormView;
using tw::testing::InProcessClient;
using tw::testing::LogLine;
using tw::testing::ServerRun;

// One sitting: a server of its own with this seed, played for `games` games
// and into the deal of the next.
struct Sitting {
    int seed;
    const char *stage;
    int games;
};
// Four wild cards a game, so that the person's hand now and then holds a
// selection that reads several ways. In the first two sittings (seeds 11
// and 5) it once holds one whose fifth or later reading may be played, so
// the dialog's second page is used even if one of them stops offering it.
// Games are the same on every run: the deals follow the seed, the bots and
// this player follow the table, and the player draws its choices from the
// seed too.
constexpr std::array kSittings = {Sitting{11, "call", 2}, Sitting{5, "points", 2},
                                  Sitting{12, "call", 2}};
constexpr const char *kLoginId = "player1";
// Short, so that a game of some sixty moves takes a few seconds.
constexpr int kBotDelayMs = 20;

// A program starting, or the longest the table may go without asking the
// person anything (a whole trick of bots, a sheet, a deal) on a slow build.
constexpr std::chrono::milliseconds kQuietGuard = 30s;
// Every sitting together.
constexpr std::chrono::milliseconds kWholeRun = 200s;

// The most selections one play turn tries in its search for one that reads
// several ways: a few thousand cover the likely shapes and keep a turn
// short on a sanitizer build.
constexpr int kSearchBudget = 6000;

// A table of its own for one sitting: four wild cards, fast bots, a
// verbose log.
QStringList ServerArguments(const Sitting &sitting) {
    return {"--port",       "0",
            "--seed",       QString::number(sitting.seed),
            "--stage",      sitting.stage,
            "--wild-count", "4",
            "--turn-time",  "20",
            "--bot-fill",   "0",
            "--bot-delay",  QString::number(kBotDelayMs),
            "--database",   ":memory:",
            "--verbose"};
}

// What the server's log says about the person's games.
struct PersonGame {
    bool Landlord = false;
    int CardsPlayed = 0;
    bool Over = false;
};
struct PersonLog {
    std::map<int, PersonGame> Games;  // by game number
    std::vector<QString> StepIns;
    std::vector<QString> Rejected;
    int Answers = 0;
};

PersonLog ReadPersonLog(const std::vector<LogLine> &lines) {
    const QString who = QString("seat (\\d) \\(%1\\)").arg(kLoginId);
    const QRegularExpression seated(QString("^%1 takes seat (\\d) at table (\\d+)$").arg(kLoginId));
    const QRegularExpression dealt("^table \\d+ game (\\d+): dealt$");
    const QRegularExpression landlord("^table \\d+ game (\\d+): " + who + " is landlord");
    const QRegularExpression played("^table \\d+ answer: " + who +
                                    " play turn: play of (\\d+) cards? \\(kind \\d+\\)$");
    const QRegularExpression answer("^table \\d+ answer: " + who + " ");
    const QRegularExpression stepIn("^table \\d+ step-in: " + who + " ");
    const QRegularExpression over("^table \\d+: game (\\d+) over");
    const QRegularExpression rejected("^table (\\d+) seat (\\d): rejected: ");
    PersonLog log;
    QString seat;
    int game = 0;
    for (const LogLine &line : lines) {
        const QString &text = line.Text;
        if (const auto seatLine = seated.match(text); seatLine.hasMatch()) {
            seat = seatLine.captured(1);
        } else if (const auto dealLine = dealt.match(text); dealLine.hasMatch()) {
            game = dealLine.captured(1).toInt();
            log.Games[game];
        } else if (const auto landlordLine = landlord.match(text); landlordLine.hasMatch()) {
            log.Games[landlordLine.captured(1).toInt()].Landlord = true;
        } else if (const auto playLine = played.match(text); playLine.hasMatch()) {
            log.Games[game].CardsPlayed += playLine.captured(2).toInt();
        } else if (const auto overLine = over.match(text); overLine.hasMatch()) {
            log.Games[overLine.captured(1).toInt()].Over = true;
        } else if (const auto refusal = rejected.match(text);
                   refusal.hasMatch() && refusal.captured(2) == seat) {
            log.Rejected.push_back(text);
        } else if (stepIn.match(text).hasMatch()) {
            log.StepIns.push_back(line.Text);
        }
        if (answer.match(line.Text).hasMatch()) {
            ++log.Answers;
        }
    }
    return log;
}

// How often the player used each way of playing, over every sitting.
struct Uses {
    int Calls = 0;   // call, bid or kick buttons
    int Raises = 0;  // cards raised or lowered by a click
    int PlayButton = 0;
    int RightClicks = 0;
    int Passes = 0;      // the pass button
    int Hints = 0;       // presses of the hint button
    int HintPlays = 0;   // plays of what the hint raised
    int Readings = 0;    // readings picked in the dialog
    int SecondPage = 0;  // readings picked on the dialog's second page
    int Sheets = 0;
    int SeveralOffered = 0;     // play turns with a selection of several readings
    int SecondPageOffered = 0;  // ... of five or more, the fifth or later playable
};

std::string Summary(const Uses &uses) {
    char text[400];
    std::snprintf(text, sizeof text,
                  "%d sheets; %d prompt answers, %d card clicks, %d plays by button, %d by right "
                  "click, %d passes, %d hint presses, %d hint plays, %d readings picked (%d on "
                  "the second page); %d turns offered several readings (%d a second page)",
                  uses.Sheets, uses.Calls, uses.Raises, uses.PlayButton, uses.RightClicks,
                  uses.Passes, uses.Hints, uses.HintPlays, uses.Readings, uses.SecondPage,
                  uses.SeveralOffered, uses.SecondPageOffered);
    return text;
}

// The codes of the local hand's cards, in hand order.
using Hand = std::vector<rules::CardCode>;

int WildRank(const tw::game::GameState &game) {
    return game.round.WildCard < 0
               ? 0
               : rules::RankOf(static_cast<rules::CardCode>(game.round.WildCard));
}

// Whether a reading of n cards may go on the table as it stands.
bool IsLegal(const tw::game::GameState &game, const rules::Reading &reading, int n) {
    const int lastCount = std::clamp<int>(game.round.LastPlayCount, 0, rules::kMaxCards);
    return rules::IsLegalReading(
        std::span(reading).subspan(rules::kFirstRankEntry, static_cast<std::size_t>(n)),
        rules::KindOf(reading),
        std::span(game.round.LastPlayRanks).first(static_cast<std::size_t>(lastCount)),
        static_cast<rules::PlayKind>(game.round.LastPlayKind));
}

// The lists of the score window that a sheet fills and its record keeps.
using ScoreLists = std::vector<std::vector<std::string>>;
ScoreLists RecordedLists(tw::Client &client) {
    ScoreLists lists;
    for (const int index : tw::records::kRecordedLists) {
        lists.push_back(client.forms.Score("State", index).Lines);
    }
    return lists;
}

// Opens the records window and clicks the line of game `game` (from 1) in
// its list of game numbers, as a person would.
void ClickRecordedGame(tw::Client &client, FormView &hero, int game) {
    tw::records::ShowRecordsWindow(client);
    hero.Sync();
    const Element &numbers = client.forms.Hero("Num");
    QFont font = hero.font();
    font.setPixelSize(12);  // the lists' 9 points
    const int lineHeight = QFontMetrics(font).lineSpacing();
    const QPoint at(
        static_cast<int>((numbers.Left + numbers.Width / 2) * hero.Zoom()),
        static_cast<int>((numbers.Top + (game - 1) * lineHeight + lineHeight / 2) * hero.Zoom()));
    QTest::mouseClick(&hero, Qt::LeftButton, Qt::NoModifier, at);
    hero.Sync();
}

// The player: looks at the table as a person would (what is shown) and at
// its own hand, and answers with one click at a time.
class Player {
public:
    Player(tw::Client &client, tw::app::TableWindows &windows, unsigned seed, Uses &uses)
        : client_(client), windows_(windows), random_(seed), uses_(uses) {
        // Each press is seen on its way to the client's own handler, so that
        // a click that lands on another element than the one aimed at shows.
        for (Form *form : {&client.forms.MainForm, &client.forms.frmSelect, &client.forms.ChuPai}) {
            form->Events.MouseDown = [this, inner = form->Events.MouseDown](
                                         Element &element, tw::platform::MouseButton button,
                                         int shift, int x, int y) {
                pressed_ = &element;
                if (inner) {
                    inner(element, button, shift, x, y);
                }
            };
            form->Events.Click = [this, inner = form->Events.Click](Element &element) {
                clicked_ = &element;
                if (inner) {
                    inner(element);
                }
            };
        }
    }

    // Something on the table waits for the person.
    bool HasWork() {
        const tw::game::GameState &game = client_.game;
        if (awaitingDeal_ && game.GameInProgress) {
            awaitingDeal_ = false;
            ++deals_;
        }
        return DialogOpen() || NoticeShown() || CallPrompt() || BidPrompt() || KickOffer() ||
               PlayTurn() || SheetWaiting();
    }

    // One click, or a fault.
    void Act() {
        windows_.main.Sync();
        windows_.reading.Sync();
        if (NoticeShown()) {
            Fault("the illegal-play notice came up for a play the rules library allows");
            Click(windows_.illegalPlay, client_.forms.ChuPai("Label1"));
            return;
        }
        if (DialogOpen()) {
            PickReading();
            return;
        }
        Form &main = client_.forms.MainForm;
        if (CallPrompt()) {
            ++uses_.Calls;
            Click(main("CDjiaodizhu", Coin(0.3) ? tw::game::kCallButton : tw::game::kPassCall));
            return;
        }
        if (BidPrompt()) {
            std::vector<int> offered;
            for (int i = 0; i < tw::game::kBidButtons; ++i) {
                if (main("btnJiaofen", i).Visible && main("btnJiaofen", i).Enabled) {
                    offered.push_back(i);
                }
            }
            ++uses_.Calls;
            Click(main("btnJiaofen", offered[static_cast<std::size_t>(Below(offered.size()))]));
            return;
        }
        if (KickOffer()) {
            ++uses_.Calls;
            Click(main("CDOpration", Coin(0.3) ? tw::game::kMakeKick : tw::game::kDeclineKick));
            return;
        }
        if (PlayTurn()) {
            PlayStep();
            return;
        }
        if (SheetWaiting()) {
            sheetCounts_.push_back(client_.game.seats.Hands[0].CardCount);
            sheetLists_.push_back(RecordedLists(client_));
            ++uses_.Sheets;
            Click(main("AnNiu", tw::game::kContinueButton));
            if (!client_.game.ReadyPressed) {
                Fault("the continue button did not say ready");
            }
            awaitingDeal_ = true;
        }
    }

    // Score sheets continued, and deals that followed them.
    int Sheets() const { return static_cast<int>(sheetCounts_.size()); }
    int DealsAfterSheets() const { return deals_; }
    // The local hand's card count at each sheet.
    const std::vector<int> &SheetCounts() const { return sheetCounts_; }
    // The score window's lists at each sheet.
    const std::vector<ScoreLists> &SheetLists() const { return sheetLists_; }
    const std::vector<std::string> &Faults() const { return faults_; }

private:
    enum class Move { Pass, Hint, Raise, Reading };
    struct Plan {
        Move Kind = Move::Pass;
        std::vector<int> Positions;  // hand positions to raise
        int HintPresses = 0;
        int Pressed = 0;
        bool RightClick = false;
        int Reading = -1;  // the reading to pick in the dialog, -1: any legal one
        int CountBefore = 0;
        bool Played = false;
    };

    // --- what the table shows

    bool DialogOpen() const { return client_.forms.frmSelect.Visible; }
    bool NoticeShown() const { return client_.forms.ChuPai.Visible; }
    bool CallPrompt() {
        return client_.forms.MainForm("CDjiaodizhu", tw::game::kCallButton).Visible;
    }
    bool BidPrompt() {
        return client_.forms.MainForm("btnJiaofen", tw::game::kPassBid).Visible &&
               client_.forms.MainForm("btnJiaofen", tw::game::kPassBid).Enabled;
    }
    bool KickOffer() { return client_.forms.MainForm("CDOpration", tw::game::kMakeKick).Visible; }
    bool PlayTurn() {
        const tw::game::GameState &game = client_.game;
        if (!game.round.MyTurn) {
            plan_.reset();
        }
        return game.round.MyTurn && game.round.AwaitingMyPlay &&
               client_.forms.MainForm("Operation", 0).Visible;
    }
    bool SheetWaiting() {
        const tw::game::GameState &game = client_.game;
        return client_.forms.Score.Visible && !game.GameInProgress && !game.ReadyPressed &&
               !game.ButtonLocked[tw::game::kContinueButton];
    }

    // --- clicks

    // A point of the element that nothing above it covers, in widget pixels,
    // found the way the view finds the element under the mouse.
    static std::optional<QPoint> PointOn(const FormView &view, const Form &form,
                                         const Element &target) {
        constexpr int kSteps = 20;
        for (int step = 0; step < kSteps; ++step) {
            // Rows from the middle down, then from the top.
            const int row = (step + kSteps / 2) % kSteps;
            for (int column = 0; column < kSteps; ++column) {
                const double fx = (column + 0.5) / kSteps;
                const double fy = (row + 0.5) / kSteps;
                const QPoint widget(
                    view.TableOrigin().x() +
                        static_cast<int>((target.Left + fx * target.Width) * view.Zoom()),
                    view.TableOrigin().y() +
                        static_cast<int>((target.Top + fy * target.Height) * view.Zoom()));
                // Where the view will take the click to be.
                const int x = static_cast<int>(
                    std::floor((widget.x() - view.TableOrigin().x()) / view.Zoom()));
                const int y = static_cast<int>(
                    std::floor((widget.y() - view.TableOrigin().y()) / view.Zoom()));
                const Element *best = nullptr;
                for (const Element &element : form.Elements()) {
                    if (!element.Visible || !element.Enabled ||
                        element.Kind == tw::platform::ElementKind::TextBox ||
                        element.Name == "Pic1" || x < element.Left || y < element.Top ||
                        x >= element.Left + element.Width || y >= element.Top + element.Height) {
                        continue;
                    }
                    if (best == nullptr || element.ZOrder >= best->ZOrder) {
                        best = &element;
                    }
                }
                if (best == &target) {
                    return widget;
                }
            }
        }
        return std::nullopt;
    }

    void Click(FormView &view, const Element &target, Qt::MouseButton button = Qt::LeftButton) {
        view.Sync();
        if (!target.Visible || !target.Enabled) {
            Fault(target.Name + "(" + std::to_string(target.Index) + ") is not there to click");
            return;
        }
        const std::optional<QPoint> at = PointOn(view, view.Model(), target);
        if (!at) {
            Fault(target.Name + "(" + std::to_string(target.Index) + ") is covered");
            return;
        }
        pressed_ = nullptr;
        clicked_ = nullptr;
        QTest::mouseClick(&view, button, Qt::NoModifier, *at);
        view.Sync();
        if (pressed_ != &target) {
            Fault("a click at " + std::to_string(at->x()) + ", " + std::to_string(at->y()) +
                  " aimed at " + target.Name + "(" + std::to_string(target.Index) + ") reached " +
                  (pressed_ == nullptr
                       ? std::string("nothing")
                       : pressed_->Name + "(" + std::to_string(pressed_->Index) + ")"));
        } else if (button == Qt::LeftButton && clicked_ != &target) {
            Fault("a press on " + target.Name + "(" + std::to_string(target.Index) +
                  ") and its release made no click");
        }
    }
    void Click(const Element &target, Qt::MouseButton button = Qt::LeftButton) {
        Click(windows_.main, target, button);
    }

    // --- the hand

    Hand HandCodes() const {
        const tw::game::HandRecord &hand = client_.game.seats.Hands[0];
        Hand codes;
        for (int k = 0; k < std::clamp<int>(hand.CardCount, 0, rules::kMaxCards); ++k) {
            codes.push_back(hand.Cards[static_cast<std::size_t>(k)].Code);
        }
        return codes;
    }
    Element &CardAt(int position) {
        const int slot = client_.game.seats.Hands[0].Cards[static_cast<std::size_t>(position)].Slot;
        return client_.forms.MainForm("cardImage0", slot);
    }
    bool IsRaised(int position) { return CardAt(position).Top < client_.game.HandTop; }

    // The selection of these positions in the order a play is read from it:
    // natural cards, then wild cards, each in hand order.
    static std::vector<rules::CardCode> SelectionOf(const Hand &hand, std::vector<int> positions) {
        std::sort(positions.begin(), positions.end());
        std::vector<rules::CardCode> codes;
        for (const bool wild : {false, true}) {
            for (const int p : positions) {
                if (rules::IsWild(hand[static_cast<std::size_t>(p)]) == wild) {
                    codes.push_back(hand[static_cast<std::size_t>(p)]);
                }
            }
        }
        return codes;
    }

    rules::HintTable Hints(const Hand &hand) const {
        const tw::game::GameState &game = client_.game;
        rules::HintTable hints;
        const int lastCount = std::clamp<int>(game.round.LastPlayCount, 0, rules::kMaxCards);
        rules::BuildHints(
            static_cast<rules::PlayKind>(game.round.LastPlayKind),
            std::span(game.round.LastPlayRanks.data(), static_cast<std::size_t>(lastCount)), hand,
            WildRank(game), hints);
        return hints;
    }

    std::vector<int> HintPositions(const Hand &hand, const rules::Reading &candidate) const {
        const rules::HintPress press =
            rules::CardsRaisedByHint(candidate, client_.game.round.LastPlayCount, hand);
        return std::vector<int>(press.positions.begin(), press.positions.begin() + press.count);
    }

    // A selection with several readings of which at least one may be played;
    // with preferSecondPage, one whose fifth or later reading may be played
    // if the hand has any. Searched by ranks: natural cards of up to four
    // ranks and some of the wild cards.
    std::optional<Plan> SeveralReadings(const Hand &hand, bool preferSecondPage) {
        const tw::game::GameState &game = client_.game;
        std::vector<int> wild;
        std::map<int, std::vector<int>> byRank;
        for (int p = 0; p < static_cast<int>(hand.size()); ++p) {
            const rules::CardCode card = hand[static_cast<std::size_t>(p)];
            if (rules::IsWild(card)) {
                wild.push_back(p);
            } else if (rules::IsNatural(card)) {
                byRank[rules::RankOf(card)].push_back(p);
            }
        }
        if (wild.empty()) {
            return std::nullopt;
        }
        std::vector<std::vector<int>> ranks;
        for (const auto &[rank, positions] : byRank) {
            ranks.push_back(positions);
        }
        std::shuffle(ranks.begin(), ranks.end(), random_);
        const rules::RecogniseContext context{static_cast<rules::PlayKind>(game.round.LastPlayKind),
                                              game.round.WildCardCount, WildRank(game)};
        std::optional<Plan> found;
        int budget = kSearchBudget;
        std::vector<int> chosen;
        // Tries the chosen natural cards with 1..all wild cards; true to stop.
        const auto tryChosen = [&]() {
            for (std::size_t w = 1; w <= wild.size() && budget > 0; ++w, --budget) {
                std::vector<int> positions = chosen;
                positions.insert(positions.end(), wild.begin(),
                                 wild.begin() + static_cast<std::ptrdiff_t>(w));
                const std::vector<rules::CardCode> codes = SelectionOf(hand, positions);
                rules::ReadingTable readings;
                if (rules::RecognisePlay(context, codes, readings) == 0 || readings.count < 2) {
                    continue;
                }
                std::vector<int> legal;
                for (int r = 0; r < readings.count; ++r) {
                    if (IsLegal(game, readings.rows[static_cast<std::size_t>(r)],
                                static_cast<int>(codes.size()))) {
                        legal.push_back(r);
                    }
                }
                if (legal.empty()) {
                    continue;
                }
                const bool secondPage = legal.back() >= tw::cards::kReadingsPerPage;
                if (!found || (secondPage && found->Reading < tw::cards::kReadingsPerPage)) {
                    Plan plan;
                    plan.Kind = Move::Reading;
                    plan.Positions = positions;
                    plan.Reading = secondPage ? legal.back() : legal[Below(legal.size())];
                    found = plan;
                }
                if (!preferSecondPage || secondPage) {
                    return true;
                }
            }
            return budget <= 0;
        };
        // Natural cards of up to four ranks, one to four of each rank, up to
        // five in all.
        const std::function<bool(std::size_t, int, int)> choose = [&](std::size_t from,
                                                                      int ranksLeft,
                                                                      int cardsLeft) {
            if (tryChosen()) {
                return true;
            }
            if (ranksLeft == 0) {
                return false;
            }
            for (std::size_t i = from; i < ranks.size(); ++i) {
                const std::vector<int> &group = ranks[i];
                for (std::size_t n = 1; n <= group.size() && static_cast<int>(n) <= cardsLeft;
                     ++n) {
                    chosen.insert(chosen.end(), group.begin(),
                                  group.begin() + static_cast<std::ptrdiff_t>(n));
                    const bool stop = choose(i + 1, ranksLeft - 1, cardsLeft - static_cast<int>(n));
                    chosen.resize(chosen.size() - n);
                    if (stop) {
                        return true;
                    }
                }
            }
            return false;
        };
        choose(0, 4, 5);
        return found;
    }

    // A lead of one rank's natural cards, or of a single card; wild cards
    // are kept for the selections that read several ways while natural
    // cards are left.
    Plan Lead(const Hand &hand) {
        Plan plan;
        plan.Kind = Move::Raise;
        std::vector<int> natural;
        for (int q = 0; q < static_cast<int>(hand.size()); ++q) {
            if (rules::IsNatural(hand[static_cast<std::size_t>(q)])) {
                natural.push_back(q);
            }
        }
        const int p = natural.empty() ? Below(hand.size())
                                      : natural[static_cast<std::size_t>(Below(natural.size()))];
        const rules::CardCode card = hand[static_cast<std::size_t>(p)];
        if (rules::IsNatural(card) && Coin(0.7)) {
            for (int q = 0; q < static_cast<int>(hand.size()); ++q) {
                if (rules::IsNatural(hand[static_cast<std::size_t>(q)]) &&
                    rules::RankOf(hand[static_cast<std::size_t>(q)]) == rules::RankOf(card)) {
                    plan.Positions.push_back(q);
                }
            }
            // Three of a rank alone is no play.
            const tw::game::GameState &game = client_.game;
            rules::ReadingTable readings;
            if (rules::RecognisePlay(
                    {rules::PlayKind::None, game.round.WildCardCount, WildRank(game)},
                    SelectionOf(hand, plan.Positions), readings) == 0) {
                plan.Positions.assign(1, p);
            }
        } else {
            plan.Positions.push_back(p);
        }
        return plan;
    }

    Plan MakePlan() {
        const Hand hand = HandCodes();
        const bool following = client_.game.round.LastPlayKind != 0;
        const bool wantSecondPage = uses_.SecondPage == 0;
        std::optional<Plan> plan;
        if (std::optional<Plan> several = SeveralReadings(hand, wantSecondPage)) {
            const bool secondPage = several->Reading >= tw::cards::kReadingsPerPage;
            ++uses_.SeveralOffered;
            uses_.SecondPageOffered += secondPage ? 1 : 0;
            if ((wantSecondPage && secondPage) || uses_.Readings < 3 || Coin(0.4)) {
                plan = several;
            }
        }
        if (!plan && following) {
            const rules::HintTable hints = Hints(hand);
            const int roll = Below(100);
            plan.emplace();
            if (roll < 15 || hints.count == 0 || uses_.Passes == 0) {
                plan->Kind = Move::Pass;
            } else if (roll < 55 || uses_.HintPlays == 0) {
                plan->Kind = Move::Hint;
                plan->HintPresses = 1 + Below(3);
            } else {
                plan->Kind = Move::Raise;
                plan->Positions = HintPositions(hand, hints.rows[static_cast<std::size_t>(Below(
                                                          static_cast<std::size_t>(hints.count)))]);
            }
        }
        if (!plan) {
            plan = Lead(hand);
        }
        plan->RightClick = uses_.RightClicks == 0 || Coin(0.4);
        plan->CountBefore = client_.game.seats.Hands[0].CardCount;
        return *plan;
    }

    // One step of the play turn.
    void PlayStep() {
        if (!plan_) {
            plan_ = MakePlan();
        }
        Plan &plan = *plan_;
        Form &main = client_.forms.MainForm;
        if (plan.Played) {
            Fault("the play turn stayed open after the play");
            plan_.reset();
            return;
        }
        if (plan.Kind == Move::Pass) {
            ++uses_.Passes;
            Click(main("Operation", 2));
            ExpectTurnClosed(0);
            return;
        }
        if (plan.Kind == Move::Hint && plan.Pressed < plan.HintPresses) {
            const bool none = Hints(HandCodes()).count == 0;
            ++uses_.Hints;
            ++plan.Pressed;
            Click(main("Operation", 1));
            if (none) {
                // Nothing beats the table: the press passed for the player.
                ExpectTurnClosed(0);
            }
            return;
        }
        if (plan.Kind != Move::Hint) {
            // Raise exactly the planned cards, one click at a time.
            const int count = client_.game.seats.Hands[0].CardCount;
            for (int p = 0; p < count; ++p) {
                const bool wanted = std::find(plan.Positions.begin(), plan.Positions.end(), p) !=
                                    plan.Positions.end();
                if (wanted != IsRaised(p)) {
                    ++uses_.Raises;
                    Click(CardAt(p));
                    if (wanted != IsRaised(p)) {
                        Fault("a click on a hand card did not " +
                              std::string(wanted ? "raise" : "lower") + " it");
                        plan_.reset();
                    }
                    return;
                }
            }
        }
        plan.Played = true;
        played_ = static_cast<int>(std::count_if(
            client_.game.seats.Hands[0].Cards.begin(),
            client_.game.seats.Hands[0].Cards.begin() + client_.game.seats.Hands[0].CardCount,
            [this](const tw::game::CardSlot &card) {
                return client_.forms.MainForm("cardImage0", card.Slot).Top < client_.game.HandTop;
            }));
        if (plan.Kind == Move::Hint) {
            ++uses_.HintPlays;
        }
        if (plan.RightClick) {
            ++uses_.RightClicks;
            // Any card of the hand: the raised ones are played.
            Click(CardAt(Below(static_cast<std::size_t>(client_.game.seats.Hands[0].CardCount))),
                  Qt::RightButton);
        } else {
            ++uses_.PlayButton;
            Click(main("Operation", 0));
        }
        if (DialogOpen()) {
            return;
        }
        if (plan.Reading >= 0) {
            Fault("a selection with several readings was played without the dialog");
        }
        ExpectTurnClosed(played_);
    }

    void PickReading() {
        const tw::cards::PlaySubmissionState &submission = client_.cards.plays.Submission;
        const int count = submission.Readings.count;
        Form &dialog = client_.forms.frmSelect;
        if (!plan_ || !plan_->Played || count < 2) {
            Fault("the reading dialog is open with " + std::to_string(count) +
                  " readings outside a play");
            Click(windows_.reading, dialog("lbCancel"));
            return;
        }
        Plan &plan = *plan_;
        if (plan.Reading < 0 || plan.Reading >= count) {
            std::vector<int> legal;
            for (int r = 0; r < count; ++r) {
                if (IsLegal(client_.game, submission.Readings.rows[static_cast<std::size_t>(r)],
                            submission.Selected.Count)) {
                    legal.push_back(r);
                }
            }
            if (legal.empty()) {
                Fault("the dialog offers no reading that may be played");
                Click(windows_.reading, dialog("lbCancel"));
                return;
            }
            plan.Reading = legal[Below(legal.size())];
        }
        Element &label = dialog("lbSelect", plan.Reading);
        if (!label.Visible) {
            // The fifth reading on: the next page.
            Click(windows_.reading, dialog("lbNext"));
            if (!label.Visible) {
                Fault("reading " + std::to_string(plan.Reading) + " is on no page");
                Click(windows_.reading, dialog("lbCancel"));
            }
            return;
        }
        if (label.Caption.empty()) {
            Fault("reading " + std::to_string(plan.Reading) + " has no caption");
        }
        ++uses_.Readings;
        if (plan.Reading >= tw::cards::kReadingsPerPage) {
            ++uses_.SecondPage;
        }
        Click(windows_.reading, label);
        ExpectTurnClosed(played_);
    }

    // After the answer that ends the turn: the prompt is gone and the hand
    // gave up exactly the cards played.
    void ExpectTurnClosed(int cardsPlayed) {
        const tw::game::GameState &game = client_.game;
        const int expected = plan_ ? plan_->CountBefore - cardsPlayed : -1;
        if (game.round.MyTurn || game.round.AwaitingMyPlay) {
            Fault(NoticeShown() ? "the illegal-play notice came up for the answer"
                                : "the play turn is still open after its answer");
        } else if (plan_ && game.seats.Hands[0].CardCount != expected) {
            Fault("the hand holds " + std::to_string(game.seats.Hands[0].CardCount) +
                  " cards after playing " + std::to_string(cardsPlayed) + " of " +
                  std::to_string(plan_->CountBefore));
        }
        plan_.reset();
    }

    void Fault(const std::string &what) {
        const tw::game::GameState &game = client_.game;
        std::string state = what + "\n  hand:";
        for (const rules::CardCode card : HandCodes()) {
            state += " " + std::to_string(rules::RankOf(card)) + (rules::IsWild(card) ? "w" : "");
        }
        state += "\n  table: kind " + std::to_string(game.round.LastPlayKind) + ", ranks";
        for (int k = 0; k < std::clamp<int>(game.round.LastPlayCount, 0, rules::kMaxCards); ++k) {
            state += " " + std::to_string(game.round.LastPlayRanks[static_cast<std::size_t>(k)]);
        }
        if (plan_) {
            static constexpr std::array kMoves = {"pass", "hint", "raise", "reading"};
            state += "\n  plan: " + std::string(kMoves[static_cast<std::size_t>(plan_->Kind)]) +
                     ", positions";
            for (const int p : plan_->Positions) {
                state += " " + std::to_string(p);
            }
            state += ", hint presses " + std::to_string(plan_->HintPresses) + ", reading " +
                     std::to_string(plan_->Reading) +
                     (plan_->RightClick ? ", right click" : ", play button");
        }
        faults_.push_back(state);
    }

    bool Coin(double p) { return std::bernoulli_distribution(p)(random_); }
    int Below(std::size_t n) {
        return n == 0 ? 0 : std::uniform_int_distribution<int>(0, static_cast<int>(n) - 1)(random_);
    }

    tw::Client &client_;
    tw::app::TableWindows &windows_;
    std::mt19937 random_;
    Uses &uses_;
    std::optional<Plan> plan_;
    const Element *pressed_ = nullptr;  // the element the last press reached
    const Element *clicked_ = nullptr;  // the element the last click reached
    int played_ = 0;
    bool awaitingDeal_ = false;
    int deals_ = 0;
    std::vector<int> sheetCounts_;
    std::vector<ScoreLists> sheetLists_;
    std::vector<std::string> faults_;
};

class PersonPlayTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(runtime_.isValid()); }

    QTemporaryDir runtime_;
};

TEST_F(PersonPlayTest, APersonPlaysWholeGamesThroughTheTableWindows) {
    Uses uses;
    const auto started = std::chrono::steady_clock::now();
    for (const Sitting &sitting : kSittings) {
        SCOPED_TRACE("seed " + std::to_string(sitting.seed) + ", " + sitting.stage);
        // A runtime folder of its own: the window messages, the instance lock
        // and the records of this sitting's client.
        ASSERT_TRUE(
            tw::testing::UseClientFolders(runtime_.path() + "/" + QString::number(sitting.seed)));

        ServerRun server(TABLE_SERVER_PATH, ServerArguments(sitting));
        ASSERT_TRUE(tw::testing::AwaitListening(server, kQuietGuard)) << server.Transcript();

        auto run = std::make_unique<InProcessClient>(kLoginId, *server.Port());
        ASSERT_TRUE(run->Start("person_play_tests"));

        Player player(run->client, run->windows, static_cast<unsigned>(sitting.seed), uses);
        const auto finished = [&] {
            return player.Sheets() == sitting.games && player.DealsAfterSheets() == sitting.games;
        };
        while (!finished()) {
            const bool work = tw::testing::RunUntil(
                [&] {
                    server.Read();
                    return player.HasWork() || finished() || server.Ended();
                },
                kQuietGuard);
            ASSERT_TRUE(work) << "nothing to do for the person for " << kQuietGuard.count()
                              << " ms\n"
                              << server.Transcript();
            ASSERT_FALSE(server.Ended()) << server.Transcript();
            ASSERT_LT(std::chrono::steady_clock::now() - started, kWholeRun) << server.Transcript();
            if (!finished()) {
                player.Act();
            }
            ASSERT_TRUE(player.Faults().empty()) << player.Faults().front() << "\n"
                                                 << server.Transcript();
        }
        // The records window brings back each game's sheet as it was shown.
        ASSERT_EQ(player.SheetLists().size(), static_cast<std::size_t>(sitting.games));
        for (int g = 1; g <= sitting.games; ++g) {
            SCOPED_TRACE("records of game " + std::to_string(g));
            ClickRecordedGame(run->client, run->windows.hero, g);
            EXPECT_EQ(run->client.forms.Hero("Num").ListIndex, g - 1);
            EXPECT_TRUE(run->client.forms.Score.Visible);
            EXPECT_EQ(RecordedLists(run->client),
                      player.SheetLists()[static_cast<std::size_t>(g - 1)]);
        }
        // The client leaves before its server ends.
        run.reset();
        server.Read();
        const std::string transcript = server.Transcript();
        const PersonLog log = ReadPersonLog(server.lines);
        EXPECT_TRUE(log.StepIns.empty()) << log.StepIns.front().toStdString() << "\n" << transcript;
        EXPECT_TRUE(log.Rejected.empty()) << log.Rejected.front().toStdString() << "\n"
                                          << transcript;
        EXPECT_GT(log.Answers, 0) << transcript;
        // Every game ended with the sheet the person continued from, its
        // hand holding what was dealt less what the server took; the next
        // game was dealt.
        ASSERT_EQ(player.SheetCounts().size(), static_cast<std::size_t>(sitting.games));
        for (int g = 1; g <= sitting.games; ++g) {
            SCOPED_TRACE("game " + std::to_string(g));
            ASSERT_TRUE(log.Games.count(g)) << transcript;
            const PersonGame &game = log.Games.at(g);
            EXPECT_TRUE(game.Over) << transcript;
            EXPECT_EQ(player.SheetCounts()[static_cast<std::size_t>(g - 1)],
                      (game.Landlord ? 20 : 17) - game.CardsPlayed)
                << transcript;
        }
        EXPECT_TRUE(log.Games.count(sitting.games + 1)) << transcript;
        std::printf(
            "seed %d after %.1f s: %s\n", sitting.seed,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(),
            Summary(uses).c_str());
    }
    EXPECT_GE(uses.Readings, 1);
    EXPECT_GE(uses.SecondPage, 1);
    EXPECT_GE(uses.Hints, 1);
    EXPECT_GE(uses.HintPlays, 1);
    EXPECT_GE(uses.RightClicks, 1);
    EXPECT_GE(uses.PlayButton, 1);
    EXPECT_GE(uses.Passes, 1);
}

}  // namespace
