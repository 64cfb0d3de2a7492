// The card counter: its arithmetic over a scripted game, and the panel beside
// the table fed by the deal, the bottom cards, the plays and the score sheet,
// switched in the settings dialog and remembered across runs.
#include "cards/card_counter.h"

#include <stdlib.h>

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cards/card_counter_panel.h"
#include "net/protocol/play_messages.h"
#include "net/protocol/score_messages.h"
#include "platform/profile_file.h"
#include "sound/settings_dialog.h"
#include "stage_fixture.h"

namespace tw::testing {
namespace {

namespace fs = std::filesystem;
using protocol::WireCard;

// What the counter shows: the unseen natural cards of ranks 3 .. big joker,
// then the unseen wild cards.
using Figures = std::array<int, cards::kCounterRanks + 1>;
constexpr std::size_t kWild = cards::kCounterRanks;

std::size_t At(int rank) {
    return static_cast<std::size_t>(rank - rules::kLowestRank);
}

Figures FiguresOf(const cards::CardCounter &counter) {
    Figures figures{};
    for (int rank = rules::kLowestRank; rank <= rules::kBigJokerRank; ++rank) {
        figures[At(rank)] = cards::UnseenOfRank(counter, rank);
    }
    figures[kWild] = counter.UnseenWild;
    return figures;
}

// Natural cards by id.
std::vector<rules::CardCode> Cards(std::initializer_list<int> ids) {
    std::vector<rules::CardCode> cards;
    for (int id : ids) {
        cards.push_back(Card(id));
    }
    return cards;
}

// The wild rank is 7 (ids 16..19), and ids 16 and 18 are the game's two wild
// cards. The local hand: all four 3s, a 4, a 5, two 6s, wild 16, and one of
// each rank from 9 to 2 and the small joker; no 8 and no natural 7.
constexpr int kWildRank = 7;
const std::vector<rules::CardCode> kWildCards = {Card(16, true), Card(18, true)};
const std::vector<rules::CardCode> kHand = {
    Card(0),  Card(1),  Card(2),  Card(3),  Card(4),  Card(8),  Card(12), Card(13), Card(16, true),
    Card(24), Card(28), Card(32), Card(36), Card(40), Card(44), Card(48), Card(52)};

TEST(CardCounterTest, AScriptedGameCountsEveryRankApartFromTheWildCards) {
    cards::CardCounter counter;
    // Before a deal nothing is counted, so a stray report changes nothing.
    cards::CountSeen(counter, Cards({20, 21}));
    EXPECT_FALSE(counter.Counting);

    cards::CountDeal(counter, kHand, kWildCards);
    EXPECT_TRUE(counter.Counting);
    EXPECT_EQ(counter.WildRank, kWildRank);
    //                       3  4  5  6  7  8  9 10  J  Q  K  A  2  s  b  wild
    const Figures dealt = {0, 3, 3, 2, 2, 4, 3, 3, 3, 3, 3, 3, 3, 0, 1, 1};
    EXPECT_EQ(FiguresOf(counter), dealt);

    struct Step {
        const char *name;
        std::vector<rules::CardCode> seen;
        std::map<int, int> changes;  // rank (0 = the wild cards) -> change
    };
    const std::vector<Step> steps = {
        {"another seat plays a pair of 4s", Cards({5, 6}), {{4, -2}}},
        {"the local seat plays a 3 it was dealt", Cards({0}), {}},
        {"a wild card read as a king leaves the wild cards, not the kings",
         {ReadAs(Card(18, true), 13)},
         {{0, -1}}},
        {"a pass", {}, {}},
        {"a bomb of four 8s", Cards({20, 21, 22, 23}), {{8, -4}}},
        {"the same bomb reported again", Cards({20, 21, 22, 23}), {}},
        {"a natural 7 of the wild rank", Cards({17}), {{7, -1}}},
        {"the big joker", Cards({53}), {{17, -1}}},
        {"the local seat's wild card played as a 5", {ReadAs(Card(16, true), 5)}, {}},
    };
    Figures before = FiguresOf(counter);
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        cards::CountSeen(counter, step.seen);
        Figures expected = before;
        for (const auto &[rank, change] : step.changes) {
            expected[rank == 0 ? kWild : At(rank)] += change;
        }
        EXPECT_EQ(FiguresOf(counter), expected);
        before = FiguresOf(counter);
    }

    // The sheet shows the other two hands: exactly what was left unseen.
    const std::vector<rules::CardCode> remaining = {Card(19), Card(9),  Card(10), Card(25),
                                                    Card(26), Card(49), Card(50)};
    cards::CountRevealed(counter, remaining);
    //                         3  4  5  6  7  8  9 10  J  Q  K  A  2  s  b  wild
    const Figures revealed = {0, 0, 2, 0, 1, 0, 2, 0, 0, 0, 0, 0, 2, 0, 0, 0};
    EXPECT_EQ(FiguresOf(counter), revealed);
}

TEST(CardCounterTest, BottomCardsCountOnlyWhenTheyJoinTheLocalHand) {
    // A game without wild cards: no wild rank, no wild cards to count.
    const std::vector<rules::CardCode> hand =
        Cards({0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48, 1, 5, 9, 13});
    cards::CardCounter counter;
    cards::CountDeal(counter, hand, {});
    EXPECT_EQ(counter.WildRank, 0);
    EXPECT_EQ(counter.UnseenWild, 0);
    const Figures dealt = FiguresOf(counter);
    //                      3  4  5  6  7  8  9 10  J  Q  K  A  2  s  b  wild
    EXPECT_EQ(dealt, (Figures{2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 1, 1, 0}));

    // To the local seat: the 2, the small joker and a 3 are no longer unseen.
    cards::CountSeen(counter, Cards({49, 52, 2}));
    Figures expected = dealt;
    expected[At(15)] -= 1;
    expected[At(16)] -= 1;
    expected[At(3)] -= 1;
    EXPECT_EQ(FiguresOf(counter), expected);
}

TEST(CardCounterTest, OddCardsNeitherCountTwiceNorGoBelowNothing) {
    cards::CardCounter counter;
    cards::CountDeal(counter, kHand, kWildCards);
    const Figures dealt = FiguresOf(counter);
    const std::vector<rules::CardCode> odd = {
        rules::MakeCard(60, 0, 0, 1),   // rank 0
        rules::MakeCard(61, 0, 99, 1),  // rank past the big joker
        0xFF000000u | (9u << 8) | 1u,   // a card id past seven bits
        rules::MakeCard(62, 0, 9, 1),   // a fifth 9 (id unknown to the deck)
        rules::MakeCard(63, 0, 9, 1),   // and a sixth: never below 0
        rules::MakeCard(64, 0, 9, 1),  rules::MakeCard(65, 0, 9, 1),
    };
    cards::CountSeen(counter, odd);
    Figures expected = dealt;
    expected[At(9)] = 0;
    EXPECT_EQ(FiguresOf(counter), expected);
    // A deal that lists one wild card twice has one wild card.
    cards::CountDeal(counter, {}, std::vector<rules::CardCode>{Card(16, true), Card(16, true)});
    EXPECT_EQ(counter.UnseenWild, 1);
    EXPECT_EQ(cards::UnseenOfRank(counter, 7), 3);
}

// The panel on a dealt table (StageFixture: the wild rank is 9, ids 25 and
// 26 wild, 25 in the local hand).
class CardCounterPanelTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        std::string pattern = (fs::temp_directory_path() / "tw-config-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        desktop.configFolder = folder_.string();
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    bool PanelShown() { return Main(cards::kCounterFace).Visible; }
    // The panel as a player reads it: rank caption -> count caption, the
    // visible cells only.
    std::map<std::string, std::string> Panel() {
        std::map<std::string, std::string> panel;
        for (int cell = 0; cell < cards::kCounterCells; ++cell) {
            const platform::Element &rank = Main(cards::kCounterRank, cell);
            const platform::Element &count = Main(cards::kCounterCount, cell);
            EXPECT_EQ(rank.Visible, count.Visible) << cell;
            if (count.Visible) {
                panel[rank.Caption] = count.Caption;
            }
        }
        return panel;
    }
    std::string Stored() const {
        return platform::GetProfileString(folder_ / "settings.ini", "CardCounter", "On", "-", 8);
    }
    void SettingsRow() {
        platform::Form &dialog = client->forms.VosSet;
        dialog.Events.Click(dialog("Command2", sound::kCardCounterRow));
    }
    void SettingsButton(int button) {
        platform::Form &dialog = client->forms.VosSet;
        dialog.Events.Click(dialog("Command1", button));
    }
    static protocol::Packet Report(std::uint8_t acting, std::vector<WireCard> cards, int kind) {
        protocol::PlayReport report;
        report.ActingSeatMask = acting;
        report.NextSeatMask = static_cast<std::uint8_t>(acting == 4 ? 1 : acting * 2);
        report.Kind = static_cast<std::uint8_t>(kind);
        report.Count = static_cast<std::uint8_t>(cards.size());
        std::copy(cards.begin(), cards.end(), report.Cards.begin());
        return report.Encode();
    }

    fs::path folder_;
};

TEST_F(CardCounterPanelTest, OffByDefaultSwitchedInTheSettingsDialogAndRemembered) {
    Dealt();
    EXPECT_FALSE(client->cards.cardCounter.On);
    EXPECT_FALSE(PanelShown());
    // Counted all the same, so that it shows at once when switched on.
    EXPECT_TRUE(client->cards.cardCounter.Count.Counting);

    sound::ToggleSettingsDialog(*client);
    platform::Element &row = client->forms.VosSet("Command2", sound::kCardCounterRow);
    EXPECT_TRUE(row.Visible);
    EXPECT_EQ(row.Picture, 175);  // 开启: a press switches it on
    SettingsRow();
    EXPECT_TRUE(client->cards.cardCounter.On);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(row.Picture, 174);  // 关闭
    EXPECT_EQ(Stored(), "1");
    // Cancel switches it back, and that is remembered too.
    SettingsButton(sound::kCancelButton);
    EXPECT_FALSE(client->cards.cardCounter.On);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(Stored(), "0");

    sound::ToggleSettingsDialog(*client);
    SettingsRow();
    SettingsButton(sound::kOkButton);
    EXPECT_TRUE(PanelShown());

    // The next run starts with it on, and shows it from its first deal.
    Dealt();
    EXPECT_TRUE(client->cards.cardCounter.On);
    EXPECT_TRUE(PanelShown());
    sound::ToggleSettingsDialog(*client);
    SettingsRow();
    SettingsButton(sound::kOkButton);
    EXPECT_FALSE(PanelShown());
    StartAndLogIn();
    EXPECT_FALSE(client->cards.cardCounter.On);
}

TEST_F(CardCounterPanelTest, ASwitchThatCannotBeStoredStillWorks) {
    desktop.configFolder = (folder_ / "missing" / "deeper").string();
    Dealt();
    sound::ToggleSettingsDialog(*client);
    SettingsRow();
    EXPECT_TRUE(PanelShown());
    SettingsRow();
    EXPECT_FALSE(PanelShown());
}

TEST_F(CardCounterPanelTest, FollowsTheDealTheBottomCardsThePlaysAndTheSheet) {
    platform::WriteProfileString(folder_ / "settings.ini", "CardCounter", "On", "1");
    Dealt();
    ASSERT_TRUE(PanelShown());
    // The hand holds ids 0 2 4 8 12 16 20 24 25w 27 28 32 36 40 44 52 53;
    // 9 is the wild rank, with two wild cards (25, 26): both natural 9s are
    // in the hand. Till the table turns the wild cards over, the unseen one
    // counts as a 9.
    std::map<std::string, std::string> expected = {
        {"3", "2"}, {"4", "3"}, {"5", "3"},  {"6", "3"},    {"7", "3"},
        {"8", "3"}, {"9", "1"}, {"10", "3"}, {"J", "3"},    {"Q", "3"},
        {"K", "3"}, {"A", "3"}, {"2", "4"},  {"小王", "0"}, {"大王", "0"}};
    EXPECT_EQ(Panel(), expected);
    EXPECT_TRUE(Main(cards::kCounterCount, 9 - 3).BackTransparent);

    // The bottom cards (2, 4, J) go to position 1: still in another hand; the
    // wild cards are turned over and counted apart.
    Receive(BottomMessage(2));
    expected["9"] = "0";
    expected["癞子"] = "1";
    EXPECT_EQ(Panel(), expected);
    // The wild rank and the wild cards stand on their band; others on the glass.
    EXPECT_FALSE(Main(cards::kCounterCount, 9 - 3).BackTransparent);
    EXPECT_FALSE(Main(cards::kCounterCount, cards::kWildCell).BackTransparent);
    EXPECT_TRUE(Main(cards::kCounterCount, 8 - 3).BackTransparent);
    // A rank that is gone reads dimmer than one that is left.
    EXPECT_NE(Main(cards::kCounterCount, 16 - 3).ForeColor,
              Main(cards::kCounterCount, 3 - 3).ForeColor);

    Receive(Report(2, Cards({48, 49, 50, 51}), 11));      // a bomb of 2s
    Receive(Report(4, {}, 0));                            // a pass
    Receive(Report(1, {Card(0)}, 1));                     // the local seat's 3
    Receive(Report(4, {ReadAs(Card(26, true), 12)}, 1));  // the wild card as a queen
    Receive(Report(2, Cards({41, 42}), 2));               // a pair of kings
    expected["2"] = "0";
    expected["癞子"] = "0";
    expected["K"] = "1";
    EXPECT_EQ(Panel(), expected);

    // The sheet shows both other hands: they are what was left unseen.
    protocol::ScoreSheet sheet;
    for (std::size_t i = 0; i < 3; ++i) {
        sheet.Rows[i].SeatMask = kMaskOf[i];
    }
    sheet.RevealedSeatMasks = {2, 4};
    sheet.RevealedCards[0] = {Card(3), Card(33)};
    sheet.RevealedCards[1] = {Card(46)};
    Receive(sheet.Encode());
    for (auto &[rank, count] : expected) {
        count = rank == "3" || rank == "J" || rank == "A" ? "1" : "0";
    }
    EXPECT_EQ(Panel(), expected);

    // Cleared with the table; the next deal counts afresh.
    game::ResetTable(*client);
    EXPECT_FALSE(PanelShown());
    Receive(Deal(0));
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(Panel().count("癞子"), 0u) << "a game without wild cards has no wild cell";
    EXPECT_EQ(Panel()["3"], "2");
}

TEST_F(CardCounterPanelTest, TheLandlordsBottomCardsLeaveTheCount) {
    platform::WriteProfileString(folder_ / "settings.ini", "CardCounter", "On", "1");
    Dealt();
    const std::map<std::string, std::string> dealt = Panel();
    Receive(BottomMessage(1));
    std::map<std::string, std::string> expected = dealt;
    expected["2"] = "3";
    expected["4"] = "2";
    expected["J"] = "2";
    expected["9"] = "0";
    expected["癞子"] = "1";
    EXPECT_EQ(Panel(), expected);
    // A repeated bottom-card message changes nothing.
    Receive(BottomMessage(1));
    EXPECT_EQ(Panel(), expected);
}

}  // namespace
}  // namespace tw::testing
