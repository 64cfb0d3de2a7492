// The tool buttons, the keys of the table window and the boss key.
#include "table/tool_buttons.h"

#include "game/prompts.h"
#include "game/table_lifecycle.h"
#include "net/lobby_link.h"
#include "net/protocol/session_messages.h"
#include "table_input_fixture.h"

namespace tw::testing {
namespace {

using platform::WindowState;

// Adds the boss-key windows and the restore message the game hall sends, on top of the table input
// fixture.
class ToolButtonsTest : public TableInputFixture {
protected:
    // Every window the boss key hides, shown.
    std::vector<platform::Form *> ShowSideWindows() {
        table::Forms &forms = client->forms;
        std::vector<platform::Form *> windows = {
            &forms.Information, &forms.Talk,  &forms.VosSet, &forms.frmExit,
            &forms.Hero,        &forms.Score, &forms.ChuPai, &forms.frmOtherExit};
        for (platform::Form *window : windows) {
            window->Visible = true;
        }
        return windows;
    }
    void RestoreFromTheHall() {
        // Posts a system restore command to the table's window and delivers it at once, so its
        // handler has already run when the next assertion reads the window state.
        hub.Post("qorvu", {platform::kSysCommand, platform::kCommandRestore, 0});
        hub.DeliverPosted();
    }
};

TEST_F(ToolButtonsTest, TheHideButtonMinimisesTheTableAndItsWindowsButNotTheHall) {
    StartAndLogIn();
    MainForm().State = WindowState::Maximised;
    ShowSideWindows();
    // The hide button must minimise the table, hide the side windows checked below and send
    // nothing to the hall, as the empty hub log shows.
    ClickTool(table::kHideButton);
    EXPECT_EQ(MainForm().State, WindowState::Minimised);
    for (platform::Form *window : {&client->forms.Hero, &client->forms.Score, &client->forms.Talk,
                                   &client->forms.VosSet, &client->forms.Information}) {
        EXPECT_FALSE(window->Visible) << window->Name;
    }
    EXPECT_TRUE(hub.Log().empty());
    // Not hidden by the boss key: the hall cannot bring it back.
    RestoreFromTheHall();
    EXPECT_EQ(MainForm().State, WindowState::Minimised);
}

TEST_F(ToolButtonsTest, TheScoreAndHistoryButtonsShowAndHideTheirWindows) {
    StartAndLogIn();
    // Each button is a toggle: the first click shows its window and the second hides it.
    for (auto [button, window] : {std::pair{table::kScoreButton, &client->forms.Score},
                                  std::pair{table::kHistoryButton, &client->forms.Hero}}) {
        SCOPED_TRACE(window->Name);
        ClickTool(button);
        EXPECT_TRUE(window->Visible);
        ClickTool(button);
        EXPECT_FALSE(window->Visible);
    }
}

// Esc is ignored while the focus is in the chat line. Escape closes the exit dialog whether the
// table button or a key opened it.
TEST_F(ToolButtonsTest, EscShowsAndHidesTheExitDialogOnlyFromTheTableItself) {
    StartAndLogIn();
    platform::Form &dialog = client->forms.frmExit;
    Key(platform::key::Escape);
    EXPECT_TRUE(dialog.Visible);
    Key(platform::key::Escape);
    EXPECT_FALSE(dialog.Visible);
    Key(platform::key::Escape, true);
    EXPECT_FALSE(dialog.Visible);
    ClickTool(table::kExitButton);
    EXPECT_TRUE(dialog.Visible);
    Key(platform::key::Escape);
    EXPECT_FALSE(dialog.Visible);
}

TEST_F(ToolButtonsTest, TheContinueButtonSaysReadyOnceAndNeverDuringAGame) {
    StartAndLogIn();
    // Seat bit 2 is the value the ready packet below must carry in byte 6.
    client->game.seats.Hands[0].SeatBit = 2;
    game::SetContinueLocked(*client, false);
    // While a game is in progress the continue button must neither send anything nor show the "OK"
    // marker, even after ticks let queued sends go out.
    client->game.GameInProgress = true;
    ClickTool(table::kContinueButton);
    Ticks(3);
    EXPECT_TRUE(Sent().empty());
    EXPECT_FALSE(Main("OK", 0).Visible);

    client->game.GameInProgress = false;
    ClickTool(table::kContinueButton);
    // The second click must not send a second ready packet, so exactly one packet is expected.
    ClickTool(table::kContinueButton);
    Ticks(3);
    const std::vector<fakes::Bytes> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][3], 16);
    EXPECT_EQ(sent[0][6], 2);
    EXPECT_EQ(sent[0][15], 1);
    EXPECT_TRUE(Main("OK", 0).Visible);
}

// Only a bare host opens the page: a name, an IPv4 address or a bracketed IPv6 address. Anything
// with a scheme, path, user, port, whitespace, leading hyphen, empty label, query, fragment,
// unclosed bracket or non-hex IPv6 part is refused.
TEST_F(ToolButtonsTest, TheRulesButtonOpensThePortalPageOnlyForAPlainHost) {
    struct Row {
        const char *host;
        bool opens;
    };
    const Row rows[] = {
        {"www.brelholt.cn", true},
        {"portal-2.example", true},
        {"10.0.0.7", true},
        {"[::1]", true},
        {"", false},
        {"http://www.brelholt.cn", false},
        {"evil.example/x", false},
        {"user@www.brelholt.cn", false},
        {"www.brelholt.cn:8080", false},
        {"www brelholt.cn", false},
        {"www.brelholt.cn\n", false},
        {"-bad.example", false},
        {"a..b", false},
        {"host?x=1", false},
        {"host#x", false},
        {"[::1", false},
        {"[zz::1]", false},
        {"\xE9\x97\xA8.cn", false},
    };
    StartAndLogIn();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.host);
        // The opened pages are cleared for each row, so every row counts only its own page.
        desktop.webPages.clear();
        client->table.PortalHost = row.host;
        ClickTool(table::kRulesButton);
        if (row.opens) {
            ASSERT_EQ(desktop.webPages.size(), 1u);
            EXPECT_EQ(desktop.webPages[0],
                      std::string("http://") + row.host + "/gameinfo/qorvu/index.php");
        } else {
            EXPECT_TRUE(desktop.webPages.empty());
        }
    }
}

// The boss key works from the chat line too. It hides all eight side windows, minimises the table,
// sends the hall one minimise command and sets both hidden flags, which drop TurnTime to 0.
TEST_F(ToolButtonsTest, TheBossKeyHidesTheTableItsWindowsAndTheHallFromTheChatLineToo) {
    StartAndLogIn(25);
    MainForm().State = WindowState::Maximised;
    client->game.clocks.TimeoutCount = 2;
    const std::vector<platform::Form *> windows = ShowSideWindows();
    Key(platform::key::F1, true);
    for (const platform::Form *window : windows) {
        EXPECT_FALSE(window->Visible) << window->Name;
    }
    EXPECT_EQ(MainForm().State, WindowState::Minimised);
    EXPECT_EQ(LobbyCommands(platform::kCommandMinimise), 1);
    EXPECT_TRUE(client->game.clocks.HiddenStopsTimeouts);
    EXPECT_TRUE(client->game.clocks.HiddenShortensTurn);
    EXPECT_EQ(client->game.clocks.TurnTime, 0);
    // A login while hidden keeps the turns short.
    protocol::LoginResult result;
    result.Result = 1;
    result.TurnTime = 30;
    Deliver(result.Encode());
    Ticks(3);
    EXPECT_EQ(client->game.clocks.TurnTime, 2);

    // The game hall brings the table back as it was; the table sends the
    // hall behind it again and the boss key's state is cleared.
    RestoreFromTheHall();
    EXPECT_EQ(MainForm().State, WindowState::Maximised);
    EXPECT_EQ(LobbyCommands(platform::kCommandMinimise), 2);
    EXPECT_FALSE(client->game.clocks.HiddenStopsTimeouts);
    EXPECT_FALSE(client->game.clocks.HiddenShortensTurn);
    EXPECT_EQ(client->game.clocks.TurnTime, 30);
    EXPECT_EQ(client->game.clocks.TimeoutCount, 0);
    // A restore for a table that is not hidden changes nothing.
    RestoreFromTheHall();
    EXPECT_EQ(LobbyCommands(platform::kCommandMinimise), 2);

    // Where a minimised window still gets keys, F1 toggles.
    Key(platform::key::F1);
    EXPECT_EQ(MainForm().State, WindowState::Minimised);
    Key(platform::key::F1);
    EXPECT_EQ(MainForm().State, WindowState::Maximised);
    EXPECT_FALSE(client->game.clocks.HiddenStopsTimeouts);
    EXPECT_EQ(LobbyCommands(platform::kCommandMinimise), 4);
    EXPECT_EQ(desktop.terminations, 0);
}

TEST_F(ToolButtonsTest, AClosedTableIsNotBroughtBackByTheHall) {
    StartAndLogIn();
    Key(platform::key::F1);
    // Once the table is closed, the hall's restore must leave it minimised.
    game::CloseTable(*client);
    RestoreFromTheHall();
    EXPECT_EQ(MainForm().State, WindowState::Minimised);
}

TEST_F(ToolButtonsTest, TheBossKeyWithoutAGameHallEndsTheClient) {
    StartAndLogIn();
    // With the hall's window gone, the boss key ends the client, and does so exactly once.
    hub.RemoveWindow("Brelholt");
    EXPECT_TRUE(Terminates([this] { Key(platform::key::F1); }));
    EXPECT_EQ(desktop.terminations, 1);
}

TEST_F(ToolButtonsTest, AltThenCShowsTheChatWindowOnlyAsTwoKeysInARow) {
    struct Row {
        const char *name;
        std::vector<int> keys;
        bool inChatLine;
        bool shows;
    };
    // Each row starts from the Talk and exit dialogs hidden and from fresh table button state, so
    // no earlier chord or dialog carries over. This matters for the Esc row, which opens the exit
    // dialog.
    const int alt = table::kAltKey;
    const int c = table::kCKey;
    const Row rows[] = {
        {"Alt then C", {alt, c}, false, true},
        {"Alt held, then C", {alt, alt, alt, c}, false, true},
        {"another key between", {alt, 'X', c}, false, false},
        {"Esc between", {alt, platform::key::Escape, c}, false, false},
        {"C alone", {c}, false, false},
        {"in the chat line", {alt, c}, true, false},
    };
    StartAndLogIn();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        client->forms.Talk.Visible = false;
        client->forms.frmExit.Visible = false;
        client->table.Buttons = {};
        for (int key : row.keys) {
            Key(key, row.inChatLine);
        }
        EXPECT_EQ(client->forms.Talk.Visible, row.shows);
    }
    // Once shown, the chord starts over.
    Key(alt);
    Key(c);
    client->forms.Talk.Visible = false;
    Key(c);
    EXPECT_FALSE(client->forms.Talk.Visible);
}

// With IdleLimit 2, each turn waits TurnTime + 2 seconds so the turn runs out and is played for
// the player. The second timeout hides the table exactly as the boss key does.
TEST_F(ToolButtonsTest, ReachingTheIdleLimitHidesTheTableAsTheBossKeyDoes) {
    Dealt();
    client->game.clocks.IdleLimit = 2;
    Hand({Card(48), Card(16), Card(20)});
    for (int turn = 1; turn <= 2; ++turn) {
        SCOPED_TRACE(turn);
        EXPECT_EQ(MainForm().State, WindowState::Normal);
        MyTurn(1, {14});
        Second(client->game.clocks.TurnTime + 2);
        EXPECT_EQ(client->game.clocks.TimeoutCount, turn);
    }
    EXPECT_EQ(MainForm().State, WindowState::Minimised);
    EXPECT_EQ(LobbyCommands(platform::kCommandMinimise), 1);
    EXPECT_TRUE(client->game.clocks.HiddenStopsTimeouts);
    EXPECT_EQ(SentPlays().size(), 2u);
    // Hidden, the next turn runs out at once and is not counted.
    MyTurn(1, {14});
    Second(2);
    EXPECT_EQ(SentPlays().size(), 1u);
    EXPECT_EQ(client->game.clocks.TimeoutCount, 2);
}

}  // namespace
}  // namespace tw::testing
