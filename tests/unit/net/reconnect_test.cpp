// Losing the connection, the automatic reconnect and its result.
#include "net/reconnect.h"

#include "client/texts.h"
#include "client_fixture.h"
#include "known_deal.h"
#include "net/protocol/deal_messages.h"
#include "net/protocol/score_messages.h"
#include "net/send_queue.h"

namespace tw::testing {
namespace {

class ReconnectTest : public ClientFixture {
protected:
    // Logs in, starts a game and takes a Packet with this tag off the wire.
    void StartGame(std::uint8_t tagLow = 0x21, std::uint8_t tagHigh = 0x43) {
        StartAndLogIn();
        // The deal starts the game and ends the keep-alives.
        client->game.GameInProgress = true;
        // With the keep-alive timer off, its packets stay out of Sent(), which the tests below
        // count exactly.
        client->timers.TimerKeepAlive->SetEnabled(false);
        Deliver(ServerPacket(200, tagLow, tagHigh));
        Ticks(2);
    }
    // One tick after the hang-up lets the client act on the closed socket.
    void LoseConnection() {
        socket.HangUp();
        Ticks(1);
    }
};

// Outside a game a loss goes straight back to the lobby: one restore command, the main form
// minimised, and no connect beyond the first one in the next 10 s.
TEST_F(ReconnectTest, ALossBetweenGamesReturnsToTheLobby) {
    StartAndLogIn();
    LoseConnection();
    EXPECT_EQ(LobbyCommands(platform::kCommandRestore), 1);
    EXPECT_EQ(client->forms.MainForm.State, platform::WindowState::Minimised);
    Seconds(10);
    EXPECT_EQ(socket.Connects().size(), 1u);
}

TEST_F(ReconnectTest, ALossDuringAGameReconnectsWithTheSessionTag) {
    StartGame();
    // A reconnect result must not change the tag the reconnect Packet carries.
    auto accepted = ServerPacket(protocol::kReconnectResult, 0x99, 0x99);
    accepted[15] = 1;
    Deliver(accepted);
    Ticks(2);
    // The loss during a game clears LoggedIn but sends no restore command, since the client will
    // try to reconnect.
    LoseConnection();
    EXPECT_FALSE(client->net.LoggedIn);
    EXPECT_EQ(LobbyCommands(platform::kCommandRestore), 0);

    // A play made during the outage waits in the queue.
    auto play = protocol::NewPacket(protocol::kPlay, 1);
    play[15] = 7;
    net::SendPacket(*client, play);

    // The first try comes 3 s after the loss: there is none at 2.9 s and one by 3.1 s, and the
    // reconnecting notice heads Sysmsg.
    Seconds(2.9);
    EXPECT_EQ(socket.Connects().size(), 1u);
    Seconds(0.2);
    ASSERT_EQ(socket.Connects().size(), 2u);
    EXPECT_EQ(client->forms.MainForm("Sysmsg", 0).Lines.front(), texts::kReconnecting);
    Ticks(4);
    EXPECT_EQ(PostedToLobby().back(), 22u);
    // Once the connect is accepted, the reconnect packet goes first. It carries the tag 0x21 0x43
    // from StartGame at bytes 260 and 261 and the login id at bytes 16 to 20. The play queued
    // during the outage follows with its byte 15.
    socket.Accept();
    Ticks(2);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0][3], protocol::kReconnect);
    EXPECT_EQ(sent[0][260], 0x21);
    EXPECT_EQ(sent[0][261], 0x43);
    EXPECT_EQ(std::string(sent[0].begin() + 16, sent[0].begin() + 21), "user1");
    EXPECT_EQ(sent[1][3], protocol::kPlay);
    EXPECT_EQ(sent[1][15], 7);

    // An accepted result logs the client back in, sets Reconnected and shows the accepted notice.
    auto result = ServerPacket(protocol::kReconnectResult);
    result[15] = 1;
    Deliver(result);
    Ticks(3);
    EXPECT_TRUE(client->net.LoggedIn);
    EXPECT_TRUE(client->net.Reconnected);
    EXPECT_EQ(client->forms.MainForm("Sysmsg", 0).Lines.front(), texts::kReconnectAccepted);
    // No more tries once connected, and no keep-alive comes back.
    client->game.GameInProgress = true;
    Seconds(12);
    EXPECT_EQ(socket.Connects().size(), 2u);
    for (const auto &packet : Sent()) {
        EXPECT_NE(packet[3], protocol::kKeepAlive);
    }
}

TEST_F(ReconnectTest, ALossRightAfterTheDealIsJudgedOnceTheDealIsHandled) {
    StartAndLogIn();
    // The deal and the hang-up arrive together: the deal still waits in the
    // ring when the next tick sees the socket closed.
    Deliver(FirstSeatDeal(*client));
    socket.HangUp();
    Ticks(4);
    // After four ticks the deal has been handled: the game is in progress, no restore command was
    // sent and the own hand holds kDealtCards. So the loss counts as one during a game, and a try
    // follows 3.1 s later.
    EXPECT_TRUE(client->game.GameInProgress);
    EXPECT_EQ(LobbyCommands(platform::kCommandRestore), 0);
    EXPECT_EQ(client->game.seats.Hands[0].CardCount, protocol::kDealtCards);
    Seconds(3.1);
    EXPECT_EQ(socket.Connects().size(), 2u);
}

TEST_F(ReconnectTest, ALossRightAfterTheScoreSheetReturnsToTheLobbyWithTheSheetShown) {
    StartGame();
    // The own seat bit is 1 and the rows take masks 1, 2 and 4 in turn.
    client->game.seats.Hands[0].SeatBit = 1;
    protocol::ScoreSheet sheet;
    sheet.Currency = 1;
    for (std::size_t i = 0; i < 3; ++i) {
        sheet.Rows[i].SeatMask = static_cast<std::uint8_t>(1u << i);
    }
    Deliver(sheet.Encode());
    socket.HangUp();
    // The score sheet, handled before the loss, ends the game. The loss therefore returns to the
    // lobby with one restore command and makes no try in the next 10 s.
    Ticks(4);
    EXPECT_FALSE(client->game.GameInProgress);
    EXPECT_EQ(LobbyCommands(platform::kCommandRestore), 1);
    Seconds(10);
    EXPECT_EQ(socket.Connects().size(), 1u);
}

TEST_F(ReconnectTest, TwentyOneFailedTriesEndTheClient) {
    StartGame();
    LoseConnection();
    Seconds(0.1);
    // Each of 21 rounds advances 3 s, expects one more connect (the first connect plus one per
    // try) and refuses any try still pending. No box shows during these rounds.
    for (int attempt = 1; attempt <= 21; ++attempt) {
        Seconds(3);
        ASSERT_EQ(socket.Connects().size(), static_cast<std::size_t>(attempt + 1));
        if (socket.Connecting()) {
            socket.Refuse();
        }
    }
    EXPECT_TRUE(desktop.boxes.empty());
    // The next 3 s end the client with one box showing kReconnectFailed with an empty title, and
    // one restore command.
    EXPECT_TRUE(Terminates([&] { Seconds(3); }));
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].Text, texts::kReconnectFailed);
    EXPECT_EQ(desktop.boxes[0].Title, "");
    EXPECT_EQ(LobbyCommands(platform::kCommandRestore), 1);
}

TEST_F(ReconnectTest, AGameThatEndsStopsTheTriesAndALaterLossStartsThemAgain) {
    StartGame();
    LoseConnection();
    Seconds(3.1);
    ASSERT_EQ(socket.Connects().size(), 2u);
    // A game that ends while tries run stops them: no connect, box or termination follows in 9 s,
    // and Reconnect.Loaded is cleared.
    client->game.GameInProgress = false;
    Seconds(9);
    EXPECT_EQ(socket.Connects().size(), 2u);
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_EQ(desktop.terminations, 0);
    EXPECT_FALSE(client->net.Reconnect.Loaded);

    // The pending try connects after all; a new game, a new loss: tries again.
    socket.Accept();
    auto result = ServerPacket(protocol::kReconnectResult);
    result[15] = 1;
    Deliver(result);
    Ticks(3);
    client->game.GameInProgress = true;
    LoseConnection();
    Seconds(3.1);
    EXPECT_EQ(socket.Connects().size(), 3u);
}

TEST_F(ReconnectTest, ARefusedReconnectEndsTheClient) {
    StartGame();
    LoseConnection();
    Seconds(3.1);
    Ticks(4);
    socket.Accept();
    // A reconnect result with byte 15 left at zero is a refusal: the client ends with one
    // kReconnectRefused box and one restore command.
    Deliver(ServerPacket(protocol::kReconnectResult));
    EXPECT_TRUE(Terminates([&] { Ticks(3); }));
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].Text, texts::kReconnectRefused);
    EXPECT_EQ(LobbyCommands(platform::kCommandRestore), 1);
}

}  // namespace
}  // namespace tw::testing
