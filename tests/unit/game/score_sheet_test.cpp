// The end of a game: the score sheet's columns, the revealed hands, gold,
// levels and records, the wait for the next game and the continue button.
#include "game/score_sheet.h"

#include <functional>
#include <limits>

#include "cards/rules/card.h"
#include "game/clocks.h"
#include "game/prompts.h"
#include "game/sheet_lines.h"
#include "net/protocol/session_messages.h"
#include "stage_fixture.h"
#include "table/picture_tables.h"

namespace tw::testing {
namespace {

using Lines = std::vector<std::string>;

// The fixture sets up a known landlord, builds a fixed sheet, reads the score window's columns and
// counts ready packets.
class ScoreSheetTest : public StageFixture {
protected:
    // Dealt, the landlord at seat mask `landlordMask` with the bottom cards,
    // the base score 3.
    void LandlordKnown(std::uint8_t landlordMask = 2, std::uint8_t wildCount = 2) {
        Dealt(wildCount);
        Receive(CalledMessage(landlordMask, 3));
        Receive(BottomMessage(landlordMask));
        // Sounds recorded during setup are dropped and Sent() is called, so that later checks see
        // what follows the setup.
        sound.calls.clear();
        Sent();
    }

    // The landlord (mask 2) wins 12 and keeps 11 after tax; the others lose 6.
    static protocol::ScoreSheet LandlordWins() {
        // Row fields in order are seat mask, total, final, level and kick state, which later tests
        // set by name.
        protocol::ScoreSheet sheet;
        sheet.Rows[0] = {1, -6, -6, 5, 0};
        sheet.Rows[1] = {2, 12, 11, 6, 0};
        sheet.Rows[2] = {4, -6, -6, 5, 0};
        return sheet;
    }

    platform::Element &Score(const std::string &name, int index = -1) {
        return client->forms.Score(name, index);
    }
    // Columns 0 to 2 hold the detail lines of each view position and columns 4 to 6 the final
    // lines; column 3 stays empty.
    const Lines &Column(int index) { return Score("State", index).Lines; }

    // The ready Packets sent since the last call.
    int ReadiesSent() {
        // Only ready-or-leave packets count, and each must come from mask 1 with Ready set; other
        // packet types are skipped.
        int readies = 0;
        for (const protocol::Packet &packet : SentPackets()) {
            if (packet[protocol::kMsgTypeAt] == protocol::kReadyOrLeave) {
                const auto ready = protocol::ReadyOrLeave::Decode(packet);
                EXPECT_EQ(ready.SeatMask, 1);
                EXPECT_TRUE(ready.Ready);
                ++readies;
            }
        }
        return readies;
    }
};

TEST_F(ScoreSheetTest, AGameWithoutBombsKicksOrSpecialsGivesTheDescribedColumns) {
    LandlordKnown();
    const int base = client->game.round.BaseScore;
    // The base line is built from the round's base score, 3 here.
    const std::string baseLine = "本局底分：" + std::to_string(base) + "金币";
    Receive(LandlordWins().Encode());

    // Four single spaces stand where the kick lines would be when nobody kicked.
    const Lines spacers = {" ", " ", " ", " "};
    // A detail column holds the base line, an empty line and the header, no bomb lines, an empty
    // line, the four kick lines and another empty line. Then comes the tail: the total, an empty
    // line and, for a winner, the tax line.
    auto column = [&](const char *header, const Lines &tail) {
        Lines lines = {baseLine, "", header, ""};
        lines.insert(lines.end(), spacers.begin(), spacers.end());
        lines.push_back("");
        lines.insert(lines.end(), tail.begin(), tail.end());
        return lines;
    };
    // Farmers get a two-space header and the landlord gets "  地主"; only the winning landlord gets
    // the tax line.
    EXPECT_EQ(Column(0), column("  ", {"   总分：-6金币", ""}));
    EXPECT_EQ(Column(1), column("  地主", {"   总分：12金币", "", "   扣税：3%"}));
    EXPECT_EQ(Column(2), column("  ", {"   总分：-6金币", ""}));
    EXPECT_EQ(Column(4), Lines{" 最终分：-6金币"});
    EXPECT_EQ(Column(5), Lines{" 最终分：11金币"});
    EXPECT_EQ(Column(6), Lines{" 最终分：-6金币"});
    EXPECT_TRUE(Column(3).empty());
    // The landlord's name colour differs from both farmers'.
    EXPECT_EQ(Score("ID", 1).ForeColor, 0xFF6A5Au);
    EXPECT_EQ(Score("ID", 0).ForeColor, 0xFFFF80u);
    EXPECT_EQ(Score("ID", 2).ForeColor, 0xFFFF80u);

    // The window comes up with its close picture.
    EXPECT_TRUE(client->forms.Score.Visible);
    EXPECT_NE(Score("Image1").Picture, 0);

    // Results, gold, the records window and the running totals.
    const game::GameState &game = client->game;
    EXPECT_FALSE(game.GameInProgress);
    // ScoreChange takes the total, 12, and FinalScores the final after tax, 11.
    EXPECT_EQ(game.seats.Hands[1].ScoreChange, 12);
    EXPECT_EQ(game.round.FinalScores[1], 11);
    EXPECT_EQ(game.seats.RunTotals[0], -6);
    EXPECT_EQ(game.seats.GamesPlayed, 1);
    EXPECT_EQ(client->game.seats.Players[1].Wins, 1);
    EXPECT_EQ(client->game.seats.Players[0].Losses, 1);
    EXPECT_EQ(Main("Cash", 1).Caption, "11金币");
    EXPECT_EQ(Main("Cash", 0).Caption, "0金币");         // gold never goes below 0
    EXPECT_EQ(client->game.seats.Players[0].Points, 1);  // nor points below 1
    EXPECT_EQ(client->forms.Hero("sunScore", 1).Caption, "11金币");
    EXPECT_EQ(client->forms.Hero("Grade", 0).Lines, Lines{"-6金币         "});
    EXPECT_EQ(client->forms.Hero("Num").Lines, Lines{"1           "});
    // Row 1's level 6 becomes this caption through LevelName.
    EXPECT_EQ(Main("Level", 1).Caption, "第六级");

    // The wait for the next game: the button works, the clock counts 15 where it stood.
    const int clockLeft = Main("Time_Img").Left;
    EXPECT_FALSE(game.ButtonLocked[game::kContinueButton]);
    EXPECT_FALSE(Main("AnNiu", game::kContinueButton).Faded);
    EXPECT_EQ(Main("Sysmsg", 0).Lines, Lines{"请点击【继续】按钮继续游戏！"});
    EXPECT_EQ(Main("Sysmsg", 1).Lines, Lines{"游戏将在15秒内开始"});
    EXPECT_TRUE(Armed(net::kStartClock));
    EXPECT_EQ(Main("Number").Caption, "15");
    EXPECT_TRUE(Main("Time_Img").Visible);
    EXPECT_FALSE(Main("lblDifen").Visible);
    EXPECT_FALSE(Main("lblBeishu").Visible);
    EXPECT_EQ(Played(), Lines{"sys150.wav"});  // the local player lost

    // Left alone, the client says ready once when the wait runs out.
    Second(15);
    EXPECT_EQ(ReadiesSent(), 0);
    EXPECT_EQ(Main("Time_Img").Left, clockLeft);
    Second(2);
    EXPECT_EQ(ReadiesSent(), 1);
    EXPECT_TRUE(client->game.TableReset);
    Second(30);
    EXPECT_EQ(ReadiesSent(), 0);
}

// Kind 11 prints 硬炸 ×4 in a wild game and 炸弹 ×2 without. Kind 10 prints a soft bomb, always ×2.
// Kind 12 prints a rocket, ×4 or ×2. Kind 13, or a rank outside 3 to 15, prints nothing. Ranks 14
// and 15 print as A and 2, and the two-character 10 takes one leading space where one-character
// ranks take two.
TEST_F(ScoreSheetTest, BombLinesFollowTheBombListInEveryColumn) {
    struct Row {
        const char *name;
        std::int16_t kind;
        std::int16_t rank;
        std::uint8_t wildCount;
        const char *line;  // nullptr: no line
    };
    for (const Row &row : {
             Row{"hard bomb of A with wild cards", 11, 14, 2, "  A硬炸：  ×4"},
             Row{"hard bomb of A without", 11, 14, 0, "  A炸弹：  ×2"},
             Row{"soft bomb of 10", 10, 10, 2, " 10软炸：  ×2"},
             Row{"soft bomb of 7", 10, 7, 2, "  7软炸：  ×2"},
             Row{"soft bomb of 2", 10, 15, 2, "  2软炸：  ×2"},
             Row{"rocket with wild cards", 12, 16, 2, "      火箭： ×4"},
             Row{"rocket without", 12, 16, 0, "      火箭： ×2"},
             Row{"rocket with two", 13, 16, 2, nullptr},
             Row{"rank outside 3..15", 11, 16, 2, nullptr},
         }) {
        SCOPED_TRACE(row.name);
        LandlordKnown(2, row.wildCount);
        // The bomb list is written directly: 2 at index 0, then the kind and the rank of one bomb.
        client->game.round.BombList[0] = 2;
        client->game.round.BombList[1] = row.kind;
        client->game.round.BombList[2] = row.rank;
        Receive(LandlordWins().Encode());
        for (int i = 0; i < 3; ++i) {
            const Lines &lines = Column(i);
            // Base, empty, header, then the bomb line before the empty line.
            ASSERT_GE(lines.size(), 5u);
            EXPECT_EQ(lines[3], row.line == nullptr ? "" : row.line);
        }
    }
}

// A winner's column ends with the tax line. The losing landlord ends with the cap line only when
// its final differs from its total and it did not play last; the second half checks both
// conditions.
TEST_F(ScoreSheetTest, TaxCapAndAmountsOfEachRow) {
    LandlordKnown(2);
    // LastPlayer 0 is the local seat, not the landlord at view 1.
    client->game.round.LastPlayer = 0;
    protocol::ScoreSheet sheet;
    // The landlord at 2 loses everything it has; the farmers win.
    sheet.Rows[0] = {1, 4'000'000'000'000'000'000, 3'880'000'000'000'000'000, 0, 0};
    sheet.Rows[1] = {2, -8'000'000'000'000'000'000, -100, 0, 0};
    sheet.Rows[2] = {4, 4, 3, 0, 0};
    Receive(sheet.Encode());
    // A winner gets the tax line; the capped loser that did not play last the cap line.
    EXPECT_EQ(Column(0).back(), "   扣税：3%");
    EXPECT_EQ(Column(1).back(), "   封  顶");
    EXPECT_EQ(Column(2).back(), "   扣税：3%");
    // Whole amounts of any size print in full.
    EXPECT_EQ(Column(0)[Column(0).size() - 3], "   总分：4000000000000000000金币");
    EXPECT_EQ(Column(4), Lines{" 最终分：3880000000000000000金币"});
    EXPECT_EQ(Column(5), Lines{" 最终分：-100金币"});

    // A loser whose final is its total, or that played last, gets no cap line.
    LandlordKnown(2);
    // With the landlord as last player, the final of -100 gets no cap line.
    client->game.round.LastPlayer = 1;
    sheet.Rows[1].Final = -100;
    Receive(sheet.Encode());
    EXPECT_EQ(Column(1).back(), "");
    // With the final equal to the total nothing was capped, so there is no cap line either.
    sheet.Rows[1].Final = sheet.Rows[1].Total;
    client->game.round.LastPlayer = 0;
    Receive(sheet.Encode());
    EXPECT_EQ(Column(1).back(), "");
}

// BuildSheetLines needs only the message and SheetFacts, not the client. Seen from mask 2, view 0
// is mask 2, view 1 is mask 4 and view 2 is mask 1, so the arrays come out reordered as kick
// levels {0,1,1} and score changes {-8,16,-8}. Currency 2 gives the unit 金条 for totals and finals,
// while the base line still reads 金币.
TEST(SheetLines, BuiltFromTheMessageAndTheTablesFactsAlone) {
    // Seen from seat mask 2: the landlord (mask 4, view 1) swept the table
    // with a rocket in a game with wild cards; the sheet pays in gold bars.
    protocol::ScoreSheet sheet;
    sheet.Currency = 2;
    sheet.LandlordSwept = true;
    sheet.Rows[0] = {1, -8, -8, 0, 1};
    sheet.Rows[1] = {2, -8, -8, 0, 0};
    sheet.Rows[2] = {4, 16, 15, 0, 1};
    // One rocket, kind 12 and rank 16, in a wild game, hence ×4.
    const std::array<std::int16_t, 41> bombs{2, 12, 16};
    game::SheetFacts facts;
    facts.OwnSeatMask = 2;
    facts.BaseScore = 2;
    facts.WildGame = true;
    facts.IsLandlord = {false, true, false};
    facts.BombList = bombs;
    facts.LastPlayer = 1;

    const game::SheetLines lines = game::BuildSheetLines(sheet, facts);
    const std::string unit = "金条";
    EXPECT_EQ(lines.Landlord, 1);
    EXPECT_EQ(lines.Unit, unit);
    // Mask 1 sits before mask 2: view 2.
    EXPECT_EQ(lines.KickLevels, (std::array<std::int16_t, 3>{0, 1, 1}));
    EXPECT_EQ(lines.ScoreChanges, (std::array<double, 3>{-8, 16, -8}));
    // The farmer at view 2 lists the rocket, the landlord's sweep, its own kick and the landlord's
    // kick back, then two spaces for the unused kick lines.
    const Lines farmer = {"本局底分：2金币",
                          "",
                          "  ",
                          "      火箭： ×4",
                          "  地主打的： ×2",
                          "",
                          "    踢一脚： ×2",
                          "  反踢一脚： ×2",
                          " ",
                          " ",
                          "",
                          "   总分：-8金条",
                          ""};
    EXPECT_EQ(lines.Details[2], farmer);
    // Finals are indexed by view, so index 1 holds the landlord's 15.
    EXPECT_EQ(lines.Finals[1], Lines{" 最终分：15金条"});
    EXPECT_EQ(lines.Finals[2], Lines{" 最终分：-8金条"});
}

// Whole numbers print without a decimal point, -0.0 prints as 0, fractions keep only the digits
// they need, and 1e20 prints in full.
TEST(AmountText, ShortestDecimalFormWithoutExponent) {
    struct Row {
        double amount;
        const char *text;
    };
    for (const Row &row : {Row{0, "0"}, Row{-0.0, "0"}, Row{12, "12"}, Row{-6, "-6"},
                           Row{1e20, "100000000000000000000"}, Row{0.5, "0.5"}, Row{-2.25, "-2.25"},
                           Row{9007199254740992.0, "9007199254740992"}}) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(game::AmountText(row.amount), row.text);
    }
}

// Levels 1 to 40 get their Chinese numeral; 0, 41 and negative levels give an empty string.
TEST(LevelName, ChineseNumeralsFromOneToForty) {
    struct Row {
        int level;
        const char *name;
    };
    for (const Row &row :
         {Row{1, "第一级"}, Row{9, "第九级"}, Row{10, "第十级"}, Row{11, "第十一级"},
          Row{19, "第十九级"}, Row{20, "第二十级"}, Row{21, "第二十一级"}, Row{35, "第三十五级"},
          Row{40, "第四十级"}, Row{0, ""}, Row{41, ""}, Row{-1, ""}}) {
        SCOPED_TRACE(row.level);
        EXPECT_EQ(game::LevelName(row.level), row.name);
    }
}

// The empty name for levels 0 and 41 leaves the old caption, while level 40 is written.
TEST_F(ScoreSheetTest, ALevelOutsideOneToFortyLeavesTheCaption) {
    LandlordKnown();
    Main("Level", 0).Caption = "old";
    Main("Level", 1).Caption = "old";
    Main("Level", 2).Caption = "old";
    protocol::ScoreSheet sheet = LandlordWins();
    sheet.Rows[0].Level = 0;
    sheet.Rows[1].Level = 41;
    sheet.Rows[2].Level = 40;
    Receive(sheet.Encode());
    EXPECT_EQ(Main("Level", 0).Caption, "old");
    EXPECT_EQ(Main("Level", 1).Caption, "old");
    EXPECT_EQ(Main("Level", 2).Caption, "第四十级");
}

// A farmer's column gets 踢一脚 at kick level 1 or 2, and 再踢一脚 as well at level 2. 反踢一脚 follows when
// the landlord's level is at least 1, and 再反踢一脚 when both levels are 2. Missing lines are single
// spaces. For example, levels {2,1,0} with the landlord at view 1 give column 0 a kick, a kick
// back, a kick again and a space. A level of 3 leaves no kick lines in that column.
TEST_F(ScoreSheetTest, KickLinesByTheKickLevelsOfEachColumn) {
    struct Row {
        const char *name;
        std::uint8_t landlordMask;  // 0: no landlord column
        std::array<std::uint8_t, 3> levels;
        std::array<Lines, 3> kicks;
    };
    const Lines none = {" ", " ", " ", " "};
    const std::vector<Row> rows = {
        {"kicked twice, kicked back once",
         2,
         {2, 1, 0},
         {Lines{"    踢一脚： ×2", "  反踢一脚： ×2", "  再踢一脚： ×2", " "}, none, none}},
        {"kicked twice, kicked back twice",
         2,
         {2, 2, 1},
         {Lines{"    踢一脚： ×2", "  反踢一脚： ×2", "  再踢一脚： ×2", "再反踢一脚： ×2"}, none,
          Lines{"    踢一脚： ×2", "  反踢一脚： ×2", " ", " "}}},
        {"kicked once, not kicked back",
         2,
         {1, 0, 0},
         {Lines{"    踢一脚： ×2", " ", " ", " "}, none, none}},
        {"a level past 2 gives no lines", 2, {3, 3, 0}, {Lines{}, Lines{}, none}},
        {"no landlord column: nothing was kicked back",
         0,
         {1, 2, 2},
         {Lines{"    踢一脚： ×2", " ", " ", " "},
          Lines{"    踢一脚： ×2", " ", "  再踢一脚： ×2", " "},
          Lines{"    踢一脚： ×2", " ", "  再踢一脚： ×2", " "}}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        if (row.landlordMask != 0) {
            LandlordKnown(row.landlordMask);
        } else {
            Dealt();
        }
        protocol::ScoreSheet sheet = LandlordWins();
        for (std::size_t i = 0; i < 3; ++i) {
            // Rows are in mask order 1, 2, 4, which from the local seat are views 0, 1 and 2.
            sheet.Rows[i].KickState = row.levels[i];
        }
        Receive(sheet.Encode());
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            // Base, empty, header, empty, then the kick lines up to an empty line.
            const Lines &lines = Column(i);
            const Lines &expected = row.kicks[static_cast<std::size_t>(i)];
            // The kick lines start at index 4 and must be followed by an empty line.
            ASSERT_GE(lines.size(), 5 + expected.size());
            EXPECT_EQ(
                Lines(lines.begin() + 4, lines.begin() + 4 + static_cast<long>(expected.size())),
                expected);
            EXPECT_EQ(lines[4 + expected.size()], "");
        }
    }
}

// Position 2 holds 3 cards after 14 were shown, so its revealed cards go to slots 14 to 16. They
// are ordered wild card first, then descending rank (the ace before the three), and laid left to
// right at PlayAnchor2.Y minus 1.5 heights, truncated. The landlord at position 1 starts at slot
// 0.
TEST_F(ScoreSheetTest, TheOpponentsRemainingCardsTurnFaceUpSortedAfterTheirPlayedCards) {
    LandlordKnown(2);
    // Position 2 has played 14 of its 17 cards; position 1 nothing.
    game::GameState &game = client->game;
    game.seats.Hands[2].CardCount = 3;
    game.round.ShownCardBase[1] = 14;
    protocol::ScoreSheet sheet = LandlordWins();
    const rules::CardCode three = Card(0);
    const rules::CardCode wildNine = Card(25, true);
    const rules::CardCode ace = Card(47);
    // Masks 4 and 2 pair with the two card lists in that order.
    sheet.RevealedSeatMasks = {4, 2};
    sheet.RevealedCards[0] = {three, wildNine, ace};
    for (int k = 0; k < 20; ++k) {
        sheet.RevealedCards[1].push_back(Card(k));
    }
    Receive(sheet.Encode());

    const auto &faces = client->table.Pictures.CardFaceIds;
    const rules::CardCode expected[] = {wildNine, ace, three};  // wild cards apart, then by rank
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const platform::Element &picture = Main("cardImage2", 14 + k);
        EXPECT_TRUE(picture.Visible);
        EXPECT_EQ(picture.Picture, table::PictureId(faces, rules::FaceIndexOf(expected[k])));
        EXPECT_EQ(game.seats.Hands[2].Cards[static_cast<std::size_t>(14 + k)].Code, expected[k]);
        EXPECT_EQ(picture.Top,
                  static_cast<int>(game.seats.Hands[2].PlayAnchor2.Y - 1.5 * picture.Height));
        if (k > 0) {
            EXPECT_GT(picture.Left, Main("cardImage2", 13 + k).Left);
        }
    }
    // Neither the slot before the revealed cards nor the slot after them is shown.
    EXPECT_FALSE(Main("cardImage2", 13).Visible);
    EXPECT_FALSE(Main("cardImage2", 17).Visible);
    // The landlord's twenty cards from slot 0.
    for (int k = 0; k < 20; ++k) {
        EXPECT_TRUE(Main("cardImage1", k).Visible);
    }
    // Backs and bottom cards are gone.
    EXPECT_FALSE(Main("shanImage", 0).Visible);
    EXPECT_FALSE(Main("shanImage", 1).Visible);
    EXPECT_FALSE(Main("imgDipai", 0).Visible);
}

// Only slots up to 19 take a card. Base 18 with five cards fills slots 18 and 19. Base 10, with
// two cards sent though seven are held, fills 10 and 11. Mask 16 places nothing. In every row
// position 1 shows nothing, and the rest of the sheet handling still runs.
TEST_F(ScoreSheetTest, ARevealPastSlotNineteenStoresWhatFitsAndTheTableGoesOn) {
    struct Row {
        const char *name;
        std::int16_t base;
        std::int16_t count;
        std::size_t sent;
        std::uint8_t mask;
        std::vector<int> shown;  // slots of cardImage2 that show a card
    };
    for (const Row &row : {
             Row{"two slots left for five cards", 18, 5, 5, 4, {18, 19}},
             Row{"fewer cards sent than held", 10, 7, 2, 4, {10, 11}},
             Row{"a mask that names no seat", 0, 17, 17, 16, {}},
         }) {
        SCOPED_TRACE(row.name);
        LandlordKnown(2);
        client->game.seats.Hands[2].CardCount = row.count;
        client->game.round.ShownCardBase[1] = row.base;
        protocol::ScoreSheet sheet = LandlordWins();
        sheet.RevealedSeatMasks = {row.mask, 0};
        for (std::size_t k = 0; k < row.sent; ++k) {
            sheet.RevealedCards[0].push_back(Card(static_cast<int>(k)));
        }
        Receive(sheet.Encode());
        std::vector<int> shown;
        for (int slot = 0; slot < 20; ++slot) {
            if (Main("cardImage2", slot).Visible) {
                shown.push_back(slot);
            }
            // Nothing lands on position 1, whatever a bad mask would map to.
            EXPECT_FALSE(Main("cardImage1", slot).Visible);
        }
        EXPECT_EQ(shown, row.shown);
        // The main window keeps its Normal state.
        EXPECT_EQ(client->forms.MainForm.State, platform::WindowState::Normal);
        // The rest of the handling: the sheet, the button and the clock.
        EXPECT_EQ(Column(5), Lines{" 最终分：11金币"});
        EXPECT_FALSE(client->game.ButtonLocked[game::kContinueButton]);
        EXPECT_TRUE(Armed(net::kStartClock));
    }
}

// With both sweep flags set, every column lists both sweep lines. A closing voice file, starting
// with v and ending in 09.wav, and sys160.wav each play once when LastPlayer is 0 to 2; neither
// plays for -1 or 3.
TEST_F(ScoreSheetTest, TheLandlordsClosingVoicePlaysOnceForTheSeatThatPlayedLast) {
    struct Row {
        const char *name;
        std::int16_t lastPlayer;
        int voices;
    };
    for (const Row &row : {Row{"the local player", 0, 1}, Row{"position 2", 2, 1},
                           Row{"nobody played last", -1, 0}, Row{"out of range", 3, 0}}) {
        SCOPED_TRACE(row.name);
        LandlordKnown(2);
        client->game.round.LastPlayer = row.lastPlayer;
        protocol::ScoreSheet sheet = LandlordWins();
        sheet.LandlordSwept = true;
        sheet.LandlordWasSwept = true;
        Receive(sheet.Encode());
        // Leaves time for sounds that follow the sheet to be recorded.
        Ticks(20);
        int voices = 0;
        int followUps = 0;
        for (const std::string &file : Played()) {
            voices += file.front() == 'v' && file.ends_with("09.wav") ? 1 : 0;
            followUps += file == "sys160.wav" ? 1 : 0;
        }
        EXPECT_EQ(voices, row.voices);
        EXPECT_EQ(followUps, row.voices);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Column(i)[3], "  地主打的： ×2");
            EXPECT_EQ(Column(i)[4], "地主被打的： ×2");
        }
    }
}

// Wins and losses stop at the int32 maximum instead of wrapping.
TEST_F(ScoreSheetTest, WinsAndLossesStopAtTheirLargestValue) {
    LandlordKnown();
    constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
    client->game.seats.Players[0].Losses = kMost;
    client->game.seats.Players[1].Wins = kMost;
    Receive(LandlordWins().Encode());
    EXPECT_EQ(client->game.seats.Players[0].Losses, kMost);
    EXPECT_EQ(client->game.seats.Players[1].Wins, kMost);
}

// The sheet hides the bid and play prompts, clears their flags and stops the turn clock. The start
// clock then still sends one ready within 17 seconds.
TEST_F(ScoreSheetTest, TheSheetClosesEveryOpenPromptSoThatTheWaitRunsOut) {
    LandlordKnown();
    // A points-bid prompt and a play prompt left open by a lost message.
    game::GameState &game = client->game;
    game.round.AwaitingCall = true;
    Main("btnJiaofen", 0).Visible = true;
    game.round.MyTurn = true;
    game.round.AwaitingMyPlay = true;
    Main("Operation", 0).Visible = true;
    client->forms.ChuPai.Visible = true;
    Receive(LandlordWins().Encode());
    EXPECT_FALSE(game.round.AwaitingCall);
    EXPECT_FALSE(game.round.MyTurn);
    EXPECT_FALSE(game.round.AwaitingMyPlay);
    EXPECT_FALSE(Main("btnJiaofen", 0).Visible);
    EXPECT_FALSE(Main("Operation", 0).Visible);
    EXPECT_FALSE(client->forms.ChuPai.Visible);
    EXPECT_FALSE(Armed(net::kTurnClock));
    Second(17);
    EXPECT_EQ(ReadiesSent(), 1);
}

// A spectator gets the sheet but no start clock, keeps the base-score and multiplier labels, and
// never sends ready.
TEST_F(ScoreSheetTest, ASpectatorGetsNoClockAndKeepsTheStakes) {
    LandlordKnown();
    client->net.Command.Spectator = true;
    ASSERT_TRUE(Main("lblDifen").Visible);
    ASSERT_TRUE(Main("lblBeishu").Visible);
    Receive(LandlordWins().Encode());
    EXPECT_FALSE(Armed(net::kStartClock));
    EXPECT_FALSE(Main("Time_Img").Visible);
    EXPECT_TRUE(Main("lblDifen").Visible);
    EXPECT_TRUE(Main("lblBeishu").Visible);
    EXPECT_TRUE(client->forms.Score.Visible);
    Second(30);
    EXPECT_EQ(ReadiesSent(), 0);
}

// The columns are filled even though the window stays hidden.
TEST_F(ScoreSheetTest, AMinimisedTableGetsItsSheetWrittenButNotShown) {
    LandlordKnown();
    client->forms.MainForm.State = platform::WindowState::Minimised;
    Receive(LandlordWins().Encode());
    EXPECT_FALSE(client->forms.Score.Visible);
    EXPECT_EQ(Column(5), Lines{" 最终分：11金币"});
}

TEST_F(ScoreSheetTest, TheCloseButtonHidesTheScoreWindow) {
    LandlordKnown();
    Receive(LandlordWins().Encode());
    ASSERT_TRUE(client->forms.Score.Visible);
    platform::Form &score = client->forms.Score;
    // Fires the form's click handler on its Image1 element directly.
    score.Events.Click(score("Image1"));
    EXPECT_FALSE(score.Visible);
    EXPECT_EQ(Column(5), Lines{" 最终分：11金币"});
}

// The continue press queues one ready, locks the button, shows OK(0), stops and hides the clock
// and clears the revealed cards. A second press and the expired wait send nothing more, and the
// next deal starts the game and hides OK(0).
TEST_F(ScoreSheetTest, TheContinueButtonSaysReadyOnceAndTheNextDealFollows) {
    LandlordKnown();
    protocol::ScoreSheet sheet = LandlordWins();
    sheet.RevealedSeatMasks = {2, 0};
    for (int k = 0; k < 20; ++k) {
        sheet.RevealedCards[0].push_back(Card(k));
    }
    Receive(sheet.Encode());
    ASSERT_TRUE(Main("cardImage1", 0).Visible);
    Second(3);
    Click("AnNiu", game::kContinueButton);
    Ticks(2);  // queued Packets go out with the heartbeat
    EXPECT_EQ(ReadiesSent(), 1);
    const game::GameState &game = client->game;
    EXPECT_TRUE(game.ReadyPressed);
    EXPECT_TRUE(game.TableReset);
    EXPECT_TRUE(game.ButtonLocked[game::kContinueButton]);
    EXPECT_TRUE(Main("OK", 0).Visible);
    EXPECT_FALSE(Main("Time_Img").Visible);
    EXPECT_FALSE(Armed(net::kStartClock));
    EXPECT_FALSE(Main("cardImage1", 0).Visible);  // the table is cleared

    // Neither a second press nor the wait says it again.
    Click("AnNiu", game::kContinueButton);
    Second(30);
    EXPECT_EQ(ReadiesSent(), 0);

    Receive(Deal());
    EXPECT_TRUE(client->game.GameInProgress);
    EXPECT_FALSE(Main("OK", 0).Visible);
}

// Each way into the next game hides the sheet, and the score button brings it back with its lines
// intact.
TEST_F(ScoreSheetTest, TheNextGameHidesTheSheetAndTheScoreButtonShowsItAgain) {
    struct Way {
        const char *name;
        std::function<void()> next;
    };
    // Each lambda captures this to drive the fixture.
    const std::vector<Way> ways = {
        {"the continue button", [this] { Click("AnNiu", game::kContinueButton); }},
        {"the start clock running out", [this] { Second(17); }},
        {"a deal while the sheet is up", [this] { Receive(Deal()); }},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        LandlordKnown();
        Receive(LandlordWins().Encode());
        ASSERT_TRUE(client->forms.Score.Visible);
        way.next();
        EXPECT_FALSE(client->forms.Score.Visible);
        Click("AnNiu", game::kScoreButton);
        EXPECT_TRUE(client->forms.Score.Visible);
        EXPECT_EQ(Column(5), Lines{" 最终分：11金币"});
    }
}

// While a game is in progress the continue button does nothing, even after SetContinueLocked has
// unlocked it: no ready is sent, no element changes and ReadyPressed stays false.
TEST_F(ScoreSheetTest, TheContinueButtonDoesNothingWhileAGameIsPlayed) {
    LandlordKnown();
    // Even when something unlocked the button in the middle of the game.
    game::SetContinueLocked(*client, false);
    const auto before = Snapshot();
    Click("AnNiu", game::kContinueButton);
    Ticks(2);
    EXPECT_EQ(ReadiesSent(), 0);
    EXPECT_TRUE(Changed(before, Snapshot()).empty());
    EXPECT_FALSE(client->game.ReadyPressed);
}

}  // namespace
}  // namespace tw::testing
