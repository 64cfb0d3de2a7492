// A local play that meets a lost connection: it waits in the send queue
// through the outage and reaches the server on the new connection right
// after the reconnect Packet, once, with the session tag of the seat; the
// hand stays as the play left it.
#include "net/protocol/session_messages.h"
#include "turn_fixture.h"

namespace tw::testing {
namespace {

constexpr protocol::SessionTag kSeatTag{0x21, 0x43};

class PlayAcrossReconnectTest : public TurnFixture {
protected:
    // A Packet of the server's, stamped with the seat's session tag.
    void ReceiveTagged(protocol::Packet packet) {
        protocol::WriteSessionTag(packet, kSeatTag);
        Receive(packet);
    }
    static protocol::Packet Report(std::uint8_t acting, std::uint8_t next, rules::CardCode card) {
        protocol::PlayReport report;
        report.ActingSeatMask = acting;
        report.NextSeatMask = next;
        report.Kind = 1;
        report.Count = 1;
        report.Cards[0] = card;
        return report.Encode();
    }
    // The first try of the reconnect controller, connected.
    void Reconnect() {
        Seconds(3.1);
        ASSERT_TRUE(socket.Connecting());
        Ticks(4);
        socket.Accept();
        Ticks(3);
    }
    std::vector<std::uint8_t> HandCodes() const {
        std::vector<std::uint8_t> ids;
        const game::HandRecord &hand = client->game.seats.Hands[0];
        for (int p = 0; p < hand.CardCount; ++p) {
            ids.push_back(static_cast<std::uint8_t>(
                rules::CardIdOf(hand.Cards[static_cast<std::size_t>(p)].Code)));
        }
        return ids;
    }
};

TEST_F(PlayAcrossReconnectTest, AQueuedPlayIsTheFirstPacketAfterTheReconnectPacketAndGoesOnce) {
    Dealt();
    Hand({Card(16), Card(40), Card(48)});
    // Seat mask 4 leads a 4 and hands the turn to the local player.
    ReceiveTagged(Report(4, 1, Card(4)));
    ASSERT_TRUE(client->game.round.MyTurn);
    // The king is played; the line drops before a tick writes it.
    Raise({1});
    Click("Operation", 0);
    socket.HangUp();

    // Nothing is written while the line is down; the play has left the hand.
    Seconds(1);
    EXPECT_FALSE(client->net.LoggedIn);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(HandCodes(), (std::vector<std::uint8_t>{16, 48}));
    ExpectPromptClosed();

    Reconnect();
    const std::vector<protocol::Packet> sent = SentPackets();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0][protocol::kMsgTypeAt], protocol::kReconnect);
    EXPECT_EQ(protocol::ReadSessionTag(sent[0]), kSeatTag);
    ASSERT_EQ(sent[1][protocol::kMsgTypeAt], protocol::kPlay);
    EXPECT_EQ(protocol::ReadSessionTag(sent[1]), kSeatTag);
    const protocol::PlayRequest request = protocol::PlayRequest::Decode(sent[1]);
    EXPECT_FALSE(request.IsPass);
    EXPECT_EQ(request.SeatMask, 1);
    ASSERT_EQ(request.Count, 1);
    EXPECT_EQ(request.CardIds[0], 40);

    // The server takes it and reports it: the hand is as the play left it.
    Receive(protocol::ReconnectResult{1}.Encode());
    ASSERT_TRUE(client->net.LoggedIn);
    ReceiveTagged(Report(1, 2, Card(40)));
    EXPECT_EQ(HandCodes(), (std::vector<std::uint8_t>{16, 48}));
    EXPECT_FALSE(client->game.round.MyTurn);

    // A later loss and reconnect does not send the play again.
    socket.HangUp();
    Ticks(2);
    Reconnect();
    const std::vector<protocol::Packet> again = SentPackets();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0][protocol::kMsgTypeAt], protocol::kReconnect);
    Seconds(5);
    for (const protocol::Packet &packet : SentPackets()) {
        EXPECT_NE(packet[protocol::kMsgTypeAt], protocol::kPlay);
    }
}

// Once the loss is noticed the play buttons wait for the reconnect: a press
// queues nothing and keeps the turn and the hand; the turn's clock stands
// still until the seat is back, and a play then goes once.
TEST_F(PlayAcrossReconnectTest, APressDuringTheOutageWaitsForTheReconnect) {
    Dealt();
    Hand({Card(16), Card(40), Card(48)});
    ReceiveTagged(Report(4, 1, Card(4)));
    socket.HangUp();
    Ticks(2);
    ASSERT_FALSE(client->net.LoggedIn);
    const std::int16_t seconds = client->game.clocks.TurnSeconds;
    Raise({1});
    Click("Operation", 0);
    EXPECT_TRUE(client->game.round.MyTurn);
    EXPECT_EQ(HandCodes(), (std::vector<std::uint8_t>{16, 40, 48}));

    Reconnect();
    const std::vector<protocol::Packet> sent = SentPackets();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][protocol::kMsgTypeAt], protocol::kReconnect);
    EXPECT_EQ(client->game.clocks.TurnSeconds, seconds);
    Receive(protocol::ReconnectResult{1}.Encode());
    ASSERT_TRUE(client->game.round.MyTurn);
    Click("Operation", 0);
    const std::vector<protocol::PlayRequest> plays = SentPlays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].CardIds[0], 40);
    EXPECT_EQ(HandCodes(), (std::vector<std::uint8_t>{16, 48}));
}

}  // namespace
}  // namespace tw::testing
