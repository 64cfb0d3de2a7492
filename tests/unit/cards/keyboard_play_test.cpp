// Keyboard play on a dealt table: the cards the rank keys raise and
// Backspace lowers, and Enter, Space, H and R doing what their buttons do,
// only when the buttons would.
#include "cards/keyboard_play.h"

#include <cctype>
#include <string>
#include <vector>

#include "turn_fixture.h"

namespace tw::testing {
namespace {

// 3, 3, 7, wild 9, 10, 10, J, K, A, 2, small joker, big joker; no queen.
const std::initializer_list<rules::CardCode> kHand = {Card(0),  Card(1),  Card(16), kWildNine,
                                                      Card(28), Card(29), Card(32), Card(40),
                                                      Card(44), Card(48), Card(52), Card(53)};

class KeyboardPlayTest : public TurnFixture {
protected:
    // One key as the view reports it, with the keyboard focus where it is.
    void Key(int keyCode, int shift = 0) {
        platform::Form &main = client->forms.MainForm;
        main.Events.KeyDown(keyCode, shift);
    }
    // Types the keys: characters as their keys ('\b' Backspace, '\n' Enter),
    // and "[n]" a left click on the card at hand position n.
    void Type(const std::string &keys) {
        for (std::size_t at = 0; at < keys.size(); ++at) {
            const char c = keys[at];
            if (c == '[') {
                const std::size_t end = keys.find(']', at);
                Raise({std::stoi(keys.substr(at + 1, end - at - 1))});
                at = end;
            } else if (c == '\b') {
                Key(platform::key::Back);
            } else if (c == '\n') {
                Key(platform::key::Return);
            } else {
                Key(std::toupper(static_cast<unsigned char>(c)));
            }
        }
    }
    // The ids of the raised cards in hand order.
    std::vector<int> RaisedIds() {
        std::vector<int> ids;
        const game::HandRecord &hand = client->game.seats.Hands[0];
        for (int k = 0; k < hand.CardCount; ++k) {
            const game::CardSlot &card = hand.Cards[static_cast<std::size_t>(k)];
            if (IsRaised(card.Slot)) {
                ids.push_back(rules::CardIdOf(card.Code));
            }
        }
        return ids;
    }
};

TEST_F(KeyboardPlayTest, RankKeysRaiseTheNextCardOfTheirRankAndBackspaceLowersTheLast) {
    struct Row {
        const char *keys;
        std::vector<int> raised;
    };
    const Row rows[] = {
        {"3", {0}},        {"33", {0, 1}},   {"333", {0, 1}},
        {"7", {16}},       {"9", {25}},  // the wild card by the rank printed on it
        {"0", {28}},       {"t", {28}},      {"0T", {28, 29}},
        {"10", {28}},  // "1" is no rank: typing 10 raises a ten
        {"xd", {52, 53}},  {"D", {53}},      {"JKA2", {32, 40, 44, 48}},
        {"Q", {}},  // no queen in the hand
        {"CZ8", {}},       {"33\b", {0}},    {"3K\b\b", {}},
        {"3\b\b3", {0}},   {"3[1]", {0, 1}}, {"[0]3", {0, 1}},  // the next one not yet raised
        {"[0]\b", {0}},     // a card raised by the mouse is not the keyboard's
        {"3[4]\b", {28}},   // Backspace passes over the mouse's card
        {"33[1]\b", {}},    // lowered by the mouse: the one before goes
        {"3K[7]\b", {}},    // ... and so does that one
        {"33[0]3\b", {1}},  // raised again by key after the mouse lowered it
        {"K3R\b", {40}},    // sorted in between: the card, not its place
        {"3R3R\b", {0}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.keys);
        Dealt();
        Hand(kHand);
        Type(row.keys);
        EXPECT_EQ(RaisedIds(), row.raised);
    }
}

// The sort really moved the cards, so the rows above that sort test the card.
TEST_F(KeyboardPlayTest, TheSortKeyArrangesAsTheSortButtonDoes) {
    std::vector<std::vector<int>> byButton;
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey);
        Dealt();
        Hand(kHand);
        const std::vector<int> before = HandIds();
        for (int press = 0; press < 2; ++press) {
            if (byKey) {
                Type("r");
            } else {
                Click("Operation", 3);
            }
            if (press == 0) {
                EXPECT_NE(HandIds(), before);
            }
            if (byKey) {
                EXPECT_EQ(HandIds(), byButton[static_cast<std::size_t>(press)]);
            } else {
                byButton.push_back(HandIds());
            }
        }
    }
}

// Enter and Space against pressing the buttons on the same selection: the
// same packets, and the same nothing where the button sends nothing.
TEST_F(KeyboardPlayTest, EnterAndSpaceSendWhatThePlayAndPassButtonsSend) {
    struct Row {
        const char *name;
        bool myTurn;
        int kind;
        std::vector<std::int16_t> ranks;
        const char *keys;  // raise, then Enter or Space
        std::vector<int> positions;
        int button;
        std::size_t packets;
    };
    const std::vector<Row> rows = {
        {"a single 2 on a lead", true, 0, {}, "2\n", {9}, 0, 1},
        {"a pair of tens over a pair of 7s", true, 2, {7, 7}, "0t\n", {4, 5}, 0, 1},
        {"the rocket over a bomb", true, 11, {5, 5, 5, 5}, "xd\n", {10, 11}, 0, 1},
        {"a wild 9 with a 7 as a pair", true, 0, {}, "79\n", {2, 3}, 0, 1},
        {"a pass", true, 1, {5}, "3 ", {0}, 2, 1},
        {"no pass on a lead", true, 0, {}, "3 ", {0}, 2, 0},
        {"an illegal play", true, 0, {}, "37\n", {0, 2}, 0, 0},
        {"too low", true, 1, {15}, "3\n", {0}, 0, 0},
        {"nothing raised", true, 0, {}, "\n", {}, 0, 0},
        {"a play out of turn", false, 0, {}, "2\n", {9}, 0, 0},
        {"a pass out of turn", false, 1, {5}, "3 ", {0}, 2, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<protocol::Packet> byMouse;
        for (const bool byKey : {false, true}) {
            SCOPED_TRACE(byKey);
            Dealt();
            Hand(kHand);
            if (row.myTurn) {
                MyTurn(row.kind, {});
                game::GameState &game = client->game;
                game.round.LastPlayCount = static_cast<std::int16_t>(row.ranks.size());
                std::copy(row.ranks.begin(), row.ranks.end(), game.round.LastPlayRanks.begin());
            }
            if (byKey) {
                Type(row.keys);
            } else {
                for (int position : row.positions) {
                    Raise({position});
                }
                Click("Operation", row.button);
            }
            const std::vector<protocol::Packet> sent = SentRaw();
            EXPECT_EQ(sent.size(), row.packets);
            if (byKey) {
                EXPECT_EQ(sent, byMouse);
            } else {
                byMouse = sent;
            }
            EXPECT_FALSE(client->forms.frmSelect.Visible);
        }
    }
}

TEST_F(KeyboardPlayTest, TheHintKeyRaisesWhatTheHintButtonRaises) {
    std::vector<std::vector<int>> byButton;
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey);
        Dealt();
        Hand(kHand);
        MyTurn(1, {9});
        for (int press = 0; press < 3; ++press) {
            if (byKey) {
                Type("h");
                EXPECT_EQ(RaisedIds(), byButton[static_cast<std::size_t>(press)]);
            } else {
                Click("Operation", 1);
                byButton.push_back(RaisedIds());
            }
        }
    }
    EXPECT_FALSE(byButton[0].empty());
    EXPECT_NE(byButton[0], byButton[1]);
    // Out of turn the hint button is not there, and the key does nothing.
    Dealt();
    Hand(kHand);
    Type("h");
    EXPECT_TRUE(RaisedIds().empty());
    EXPECT_TRUE(SentRaw().empty());
}

// While a text box has the focus, the reading dialog is open, the table is
// hidden by the boss key, or Control or Alt is held, no key does anything.
TEST_F(KeyboardPlayTest, TheKeysRestWhereTheMouseCouldNotActOrTheChatHasThem) {
    enum class Guard { ChatFocus, Minimised, Disabled, None };
    struct Row {
        const char *name;
        Guard guard;
        int shift;
    };
    const Row rows[] = {
        {"focus in the chat line", Guard::ChatFocus, 0},
        {"the table minimised", Guard::Minimised, 0},
        {"the table disabled", Guard::Disabled, 0},
        {"Control held", Guard::None, platform::shift::Control},
        {"Alt held", Guard::None, platform::shift::Alt},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Dealt();
        Hand(kHand);
        MyTurn(1, {5});
        Type("k");
        platform::Form &main = client->forms.MainForm;
        switch (row.guard) {
            case Guard::ChatFocus:
                main.KeyFocus = &Main("Chat");
                break;
            case Guard::Minimised:
                main.State = platform::WindowState::Minimised;
                break;
            case Guard::Disabled:
                main.Enabled = false;
                break;
            case Guard::None:
                break;
        }
        for (const int key :
             {int{'3'}, int{'K'}, int{platform::key::Back}, int{'H'}, int{'R'},
              platform::key::F1 + 1, int{platform::key::Return}, int{platform::key::Space}}) {
            Key(key, row.shift);
        }
        EXPECT_EQ(RaisedIds(), std::vector<int>{40});
        EXPECT_EQ(HandIds()[0], 0);  // not sorted
        EXPECT_FALSE(Main("KeyHelp").Visible);
        EXPECT_TRUE(SentRaw().empty());
        EXPECT_TRUE(client->game.round.MyTurn);
    }
}

TEST_F(KeyboardPlayTest, WhileTheReadingDialogIsOpenTheKeysRest) {
    Dealt();
    // 7, 7, 8 and a wild 9: three 7s with an 8, or 7, 7, 8, 8.
    Hand({Card(16), Card(17), Card(20), kWildNine});
    MyTurn();
    Type("7789\n");
    ASSERT_TRUE(client->forms.frmSelect.Visible);
    client->forms.MainForm.Enabled = true;  // only the dialog stands in the way
    Type("\b\bh \n");
    EXPECT_EQ(RaisedIds(), (std::vector<int>{16, 17, 20, 25}));
    EXPECT_TRUE(SentRaw().empty());
    EXPECT_TRUE(client->forms.frmSelect.Visible);
}

TEST_F(KeyboardPlayTest, F2ShowsTheKeysAndF2OrEscapeHidesThemWhileEscapeStillOpensTheExitDialog) {
    Dealt();
    const int f2 = platform::key::F1 + 1;
    Key(f2);
    EXPECT_TRUE(Main("KeyHelp").Visible);
    EXPECT_TRUE(Main("imgKeyHelp").Visible);
    EXPECT_NE(Main("KeyHelp").Caption.find("F2"), std::string::npos);
    Key(f2);
    EXPECT_FALSE(Main("KeyHelp").Visible);
    EXPECT_FALSE(Main("imgKeyHelp").Visible);
    Key(f2);
    Key(platform::key::Escape);
    EXPECT_FALSE(Main("KeyHelp").Visible);
    EXPECT_FALSE(Main("imgKeyHelp").Visible);
    EXPECT_TRUE(client->forms.frmExit.Visible);
    // F1 is still the boss key.
    Key(platform::key::F1);
    EXPECT_EQ(client->forms.MainForm.State, platform::WindowState::Minimised);
}

}  // namespace
}  // namespace tw::testing
