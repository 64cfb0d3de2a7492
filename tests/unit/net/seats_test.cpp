// The seat messages: profiles, ready marks, departures and removal.
#include "net/seats.h"

#include "client/texts.h"
#include "client_fixture.h"
#include "net/protocol/seat_messages.h"
#include "net/startup.h"

namespace tw::testing {
namespace {

class SeatsTest : public ClientFixture {
protected:
    // A seat message as the server sends it.
    protocol::Packet Seat(std::uint8_t ownMask, std::uint8_t seatMask, const std::string &id,
                          std::uint64_t gold = 5000, const std::string &avatar = "m2",
                          bool ready = false) {
        protocol::SeatTaken seat;
        seat.OwnSeatMask = ownMask;
        seat.SeatMask = seatMask;
        seat.LoginId = id;
        seat.Ready = ready;
        // Nid shows "[Title] Nickname", so these values give the captions checked below.
        seat.Profile.Nickname = "玩家" + id;
        seat.Profile.Title = "大侠";
        seat.Profile.LevelTitle = "长工";
        seat.Profile.Gold = gold;
        seat.Profile.AvatarCode = avatar;
        return seat.Encode(serverGbk);
    }

    // Own seat mask 2; the opponents sit at masks 4 and 1.
    void SeatEveryone() {
        StartAndLogIn();
        Deliver(Seat(2, 2, "user1"));
        Deliver(Seat(2, 4, "right", 20000));
        Deliver(Seat(2, 1, "left", 60000, "w3"));
        // Two ticks per seat message, six for three. The hub log is cleared so that later checks
        // count only their own lobby commands.
        Ticks(6);
        hub.ClearLog();
    }
    platform::Form &Main() { return client->forms.MainForm; }

    // The server's side of the wire has GBK converters of its own.
    platform::GbkCodec serverGbk;
};

TEST(SeatRules, FaceAndTier) {
    struct Face {
        const char *code;
        int tier;
        int face;
    };
    // Each row pairs an avatar code and a tier with the face index expected back.
    for (const Face &row :
         {Face{"w3", 0, 12}, Face{"m10", 0, 9}, Face{"m11", 0, 0}, Face{"", 0, 0}, Face{"m1", 2, 0},
          Face{"w10", 0, 19}, Face{"m0", 0, 0}, Face{"mxyz", 2, 2}, Face{"wabcd", 1, 11}}) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(net::FaceIndexOf(row.code, row.tier), row.face);
    }
    // ReadyTier gives tier 0 below 20000, tier 1 from 20000 to 59999, and tier 2 from 60000 up.
    EXPECT_EQ(net::ReadyTier(19999), 0);
    EXPECT_EQ(net::ReadyTier(20000), 1);
    EXPECT_EQ(net::ReadyTier(59999), 1);
    EXPECT_EQ(net::ReadyTier(60000), 2);
}

TEST_F(SeatsTest, EverySeatLandsAtItsViewPos) {
    struct Row {
        std::uint8_t own;
        std::uint8_t right;  // ViewPos 1
        std::uint8_t left;   // ViewPos 2
    };
    // In every row the right seat is the own mask shifted left one bit, with 4 wrapping to 1, and
    // the left seat is the remaining bit. Left arrives first here, yet each seat still lands at
    // its place.
    for (const Row &row : {Row{1, 2, 4}, Row{2, 4, 1}, Row{4, 1, 2}}) {
        SCOPED_TRACE(row.own);
        StartAndLogIn();
        Deliver(Seat(row.own, row.left, "left"));
        Deliver(Seat(row.own, row.own, "user1"));
        Deliver(Seat(row.own, row.right, "right"));
        Ticks(6);
        EXPECT_EQ(client->game.seats.Hands[0].SeatBit, row.own);
        EXPECT_EQ(client->game.seats.Hands[1].LoginId, "right");
        EXPECT_EQ(client->game.seats.Hands[1].SeatBit, row.right);
        EXPECT_EQ(client->game.seats.Hands[2].LoginId, "left");
        EXPECT_EQ(client->game.seats.Hands[0].LoginId, "user1");
        EXPECT_FALSE(client->game.ButtonLocked[2]);
        EXPECT_FALSE(client->forms.MainForm("AnNiu", 2).Faded);
        // The main form shows "[Title] Nickname", the gold followed by 金币, and the level title;
        // the score form shows the nickname alone.
        EXPECT_EQ(Main()("Nid", 1).Caption, "[大侠] 玩家right");
        EXPECT_EQ(Main()("Cash", 1).Caption, "5000金币");
        EXPECT_EQ(Main()("Level", 2).Caption, "长工");
        EXPECT_EQ(client->forms.Score("ID", 2).Caption, "玩家left");
    }
}

TEST_F(SeatsTest, GoldOfAnySizeIsShownInFull) {
    StartAndLogIn();
    Deliver(Seat(2, 2, "user1", 18446744073709551615ull));
    Deliver(Seat(2, 4, "right", 0));
    Ticks(4);
    EXPECT_EQ(Main()("Cash", 0).Caption, "18446744073709551616金币");
    // Zero gold still shows as a number, not as an empty caption.
    EXPECT_EQ(Main()("Cash", 1).Caption, "0金币");
}

TEST_F(SeatsTest, TheThirdPlayerFillsTheTableAndARepeatChangesNothing) {
    StartAndLogIn();
    Deliver(Seat(2, 2, "user1"));
    Deliver(Seat(2, 4, "right"));
    Ticks(4);
    EXPECT_NE(Main().State, platform::WindowState::Maximised);
    // With two seated the form stays unmaximised, and a repeat of an id already seated keeps the
    // count at 2.
    Deliver(Seat(2, 4, "right"));
    Ticks(2);
    EXPECT_EQ(client->game.seats.SeatedCount, 2);
    // The third player fills the table: the count becomes 3, the main form is maximised, one
    // minimise command goes to the lobby, TableReset is set and the game-starts-soon notice
    // appears.
    Deliver(Seat(2, 1, "left"));
    Ticks(2);
    EXPECT_EQ(client->game.seats.SeatedCount, 3);
    EXPECT_EQ(Main().State, platform::WindowState::Maximised);
    EXPECT_EQ(LobbyCommands(platform::kCommandMinimise), 1);
    EXPECT_TRUE(client->game.TableReset);
    EXPECT_EQ(Main()("Sysmsg", 0).Lines.front(), texts::kGameStartsSoon);
    // Four seat messages: the tool buttons 5 and 6 are unlocked once.
    client->game.ButtonLocked[5] = true;
    // A repeat of the third seat keeps the count and sends no second minimise command.
    Deliver(Seat(2, 1, "left"));
    Ticks(2);
    EXPECT_EQ(client->game.seats.SeatedCount, 3);
    EXPECT_EQ(LobbyCommands(platform::kCommandMinimise), 1);
}

TEST_F(SeatsTest, ReadyMarksOfBothOpponentsResetTheTableOnce) {
    SeatEveryone();
    client->game.TableReset = false;
    client->game.round.BaseScore = 20;
    // One ready mark shows that seat's OK element but leaves TableReset and BaseScore alone. The
    // second opponent's mark resets the table and zeroes BaseScore.
    Deliver(protocol::ReadyReport{"right", 1}.Encode());
    Ticks(2);
    EXPECT_TRUE(Main()("OK", 1).Visible);
    EXPECT_FALSE(client->game.TableReset);
    EXPECT_EQ(client->game.round.BaseScore, 20);
    Deliver(protocol::ReadyReport{"left", 1}.Encode());
    Ticks(2);
    EXPECT_TRUE(Main()("OK", 2).Visible);
    EXPECT_TRUE(client->game.TableReset);
    EXPECT_EQ(client->game.round.BaseScore, 0);
    // The tier picture: 20000 gold shows tier 1, 60000 tier 2.
    ASSERT_NE(client->table.Pictures.OkButtonIds[1], 0);
    EXPECT_EQ(Main()("OK", 1).Picture, client->table.Pictures.OkButtonIds[1]);
    EXPECT_EQ(Main()("OK", 2).Picture, client->table.Pictures.OkButtonIds[2]);
}

TEST_F(SeatsTest, AnOpponentLeavingFreesTheSeatWithATimedNotice) {
    SeatEveryone();
    // Now() is in milliseconds, so this brings the clock to exactly 3725 s, 1 h 2 min 5 s. The
    // notice prints that time as 1:2: after the name and the left-the-game text.
    Seconds(3600 + 2 * 60 + 5 - clock.Now().count() / 1000.0);
    Deliver(protocol::SeatLeft{"left"}.Encode());
    Ticks(2);
    EXPECT_EQ(client->game.seats.SeatedCount, 2);
    EXPECT_TRUE(Main()("Nid", 2).Caption.empty());
    EXPECT_TRUE(client->game.seats.Hands[2].LoginId.empty());
    // The departure clears the seat's login id and nickname but keeps its Title, and it does not
    // reset the table.
    EXPECT_TRUE(client->game.seats.Players[2].Nickname.empty());
    EXPECT_EQ(client->game.seats.Players[2].Title, "大侠");
    EXPECT_FALSE(client->game.TableReset);
    const std::string notice = Main()("Sysmsg", 0).Lines.front();
    EXPECT_EQ(notice.rfind(std::string("玩家left") + texts::kLeftTheGame + "1:2:", 0), 0u)
        << notice;
}

TEST_F(SeatsTest, TheLocalPlayerTakenOffTheTableEndsTheClient) {
    SeatEveryone();
    // Removing the local player's own id ends the client without a restore command to the lobby.
    Deliver(protocol::SeatLeft{"user1"}.Encode());
    EXPECT_TRUE(Terminates([&] { Ticks(2); }));
    EXPECT_EQ(LobbyCommands(platform::kCommandRestore), 0);
}

TEST_F(SeatsTest, AnOpponentQuittingEndsTheTableAfterThePause) {
    SeatEveryone();
    client->game.GameInProgress = true;
    // Mask 4 is the right opponent in SeatEveryone, whose nickname the notice names.
    Deliver(protocol::SeatQuit{4, protocol::SeatQuit::kQuit}.Encode());
    Deliver(ServerPacket(200, 0x77, 0));  // waits behind the pause
    // The quit ends the game and shows Hero at once. The notice, the restore command, the
    // minimised form and the closed socket come only after the pause, which ends between 1.9 s and
    // 2.1 s.
    Ticks(2);
    EXPECT_FALSE(client->game.GameInProgress);
    EXPECT_TRUE(client->forms.Hero.Visible);
    EXPECT_FALSE(client->forms.frmOtherExit.Visible);
    Seconds(1.9);
    EXPECT_NE(client->net.Tag.Low, 0x77);
    EXPECT_EQ(LobbyCommands(platform::kCommandRestore), 0);
    Seconds(0.2);
    EXPECT_TRUE(client->forms.frmOtherExit.Visible);
    EXPECT_TRUE(client->forms.frmOtherExit.Topmost);
    EXPECT_EQ(client->forms.frmOtherExit("Label1").Caption,
              std::string(texts::kPlayer) + "玩家right" + texts::kQuitGameOver);
    EXPECT_EQ(LobbyCommands(platform::kCommandRestore), 1);
    EXPECT_EQ(Main().State, platform::WindowState::Minimised);
    EXPECT_EQ(socket.State(), platform::SocketState::Closed);
}

TEST_F(SeatsTest, RunningOutOfGold) {
    for (std::uint8_t mask : {std::uint8_t{2}, std::uint8_t{1}}) {
        SCOPED_TRACE(mask);
        hub.ClearLog();
        SeatEveryone();
        // Reason 3 for mask 2, the own seat, shows the own-gold text. For mask 1, the left
        // opponent, it shows the player-gold text with that nickname. In both cases the text comes
        // after the pause, with one restore command.
        Deliver(protocol::SeatQuit{mask, 3}.Encode());
        Ticks(2);
        EXPECT_TRUE(client->forms.Score.Visible);
        Seconds(2.1);
        const std::string expected =
            mask == 2 ? std::string(texts::kOwnGoldShort)
                      : std::string(texts::kPlayer) + "玩家left" + texts::kGoldShortGameOver;
        EXPECT_EQ(client->forms.frmOtherExit("Label1").Caption, expected);
        EXPECT_EQ(LobbyCommands(platform::kCommandRestore), 1);
        // Closing the socket, and clearing the hub log at the top of the loop, lets the next round
        // start again from StartAndLogIn.
        socket.Close();
    }
}

TEST_F(SeatsTest, RemovedFromTheTable) {
    SeatEveryone();
    client->game.seats.RunTotals = {5, 5, -10};
    Deliver(protocol::Removed{"您已被请出游戏桌"}.Encode(serverGbk));
    Ticks(2);
    Seconds(2.1);
    // The removal text is shown as the server sent it, after the same pause, and the run totals
    // are zeroed.
    EXPECT_EQ(client->forms.frmOtherExit("Label1").Caption, "您已被请出游戏桌");
    EXPECT_EQ(client->game.seats.RunTotals, (std::array<double, 3>{0, 0, 0}));
    EXPECT_EQ(LobbyCommands(platform::kCommandRestore), 1);
}

TEST_F(SeatsTest, ASpectatorsViewEndsWhenAPlayerLeaves) {
    // Here the client starts from this command line and the form-load handler rather than from
    // StartAndLogIn. A seated player leaving then ends it with one kSpectatingOver box.
    Make("id$key$127.0.0.1$4000$Room$1");
    net::MainForm_Form_Load(*client);
    Ticks(4);
    socket.Accept();
    Deliver(Seat(1, 2, "right"));
    Deliver(protocol::SeatLeft{"right"}.Encode());
    EXPECT_TRUE(Terminates([&] { Ticks(6); }));
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].Text, texts::kSpectatingOver);
}

TEST_F(SeatsTest, AProfileWithACountPastItsRangeTakesTheFatalPath) {
    StartAndLogIn();
    auto packet = Seat(2, 2, "user1");
    // Byte 155 set to 0x80 pushes the profile's count past its range. The client ends with one
    // restore command, and no seat is taken.
    packet[155] = 0x80;
    Deliver(packet);
    EXPECT_TRUE(Terminates([&] { Ticks(2); }));
    EXPECT_EQ(LobbyCommands(platform::kCommandRestore), 1);
    EXPECT_EQ(client->game.seats.SeatedCount, 0);
}

}  // namespace
}  // namespace tw::testing
