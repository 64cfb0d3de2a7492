// Queuing Packets, the chat text and the drain.
#include "net/send_queue.h"

#include "client/texts.h"
#include "client_fixture.h"
#include "net/login.h"

namespace tw::testing {
namespace {

using SendQueueTest = ClientFixture;

// A chat packet; its text comes from PendingChatText at the time it is sent.
protocol::Packet Chat() {
    return protocol::NewPacket(protocol::kChat, 1);
}

// Joins times copies of piece; zero or fewer times gives an empty string.
std::string Repeat(const std::string &piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

TEST_F(SendQueueTest, ChatTextIsPackedAsGbkAndCutAtOneHundredCharacters) {
    StartAndLogIn();
    client->net.Tag = {0x12, 0x34};
    struct Row {
        const char *name;
        std::string text;
        std::size_t end;  // first byte after the text
    };
    // Text starts at byte 16. 100 double-byte characters fill 200 bytes, up to 216; a 101st
    // character is dropped; "ab中" takes 2 + 2 bytes and ends at 20.
    const Row rows[] = {
        {"100 double-byte characters", Repeat("中", 100), 216},
        {"101 characters keep the first 100", Repeat("中", 100) + "x", 216},
        {"two letters and one Chinese character", "ab中", 20},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        client->table.PendingChatText = row.text;
        net::SendPacket(*client, Chat());
        // Sending takes the pending text and leaves it empty; one tick then drains the packet.
        EXPECT_TRUE(client->table.PendingChatText.empty());
        Ticks(1);
        auto sent = Sent();
        ASSERT_EQ(sent.size(), 1u);
        const auto &bytes = sent[0];
        ASSERT_EQ(bytes.size(), protocol::kPacketSize);
        EXPECT_EQ(bytes[16], row.end == 20 ? 'a' : 0xD6);
        EXPECT_NE(bytes[row.end - 1], 0);
        // Past the text, every byte up to 260 is zero. The session tag takes bytes 260 and 261,
        // and bytes 262 to 271 are zero.
        for (std::size_t i = row.end; i < 260; ++i) {
            ASSERT_EQ(bytes[i], 0) << "byte " << i;
        }
        EXPECT_EQ(bytes[260], 0x12);
        EXPECT_EQ(bytes[261], 0x34);
        for (std::size_t i = 262; i < 272; ++i) {
            ASSERT_EQ(bytes[i], 0) << "byte " << i;
        }
    }
}

// With no pending chat text nothing is queued, and the drain channel's armed flag and tick count
// stay as they were.
TEST_F(SendQueueTest, AnEmptyChatTextQueuesNothing) {
    StartAndLogIn();
    const net::TickChannel before = client->net.Channels[net::kSendDrain];
    net::SendPacket(*client, Chat());
    EXPECT_TRUE(client->net.Send.Empty());
    EXPECT_EQ(client->net.Channels[net::kSendDrain].Armed, before.Armed);
    EXPECT_EQ(client->net.Channels[net::kSendDrain].Ticks, before.Ticks);
}

TEST_F(SendQueueTest, PacketsQueuedWhileDisconnectedLeaveInOrderOnePerTick) {
    StartAndLogIn();
    // A game keeps the table through the outage; no keep-alive joins in.
    client->game.GameInProgress = true;
    client->timers.TimerKeepAlive->SetEnabled(false);
    socket.HangUp();
    socket.Close();
    for (std::uint8_t sub = 1; sub <= 3; ++sub) {
        auto packet = protocol::NewPacket(protocol::kPlay, 1);
        packet[15] = sub;
        net::SendPacket(*client, packet);
    }
    // While the socket is closed, five ticks send nothing and all three packets stay queued. After
    // reconnecting, each tick sends exactly one packet in the order queued, and the tick after the
    // last disarms the drain.
    Ticks(5);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(client->net.Send.QueuedPackets(), 3u);
    socket.Connect("127.0.0.1", 4000);
    socket.Accept();
    for (std::uint8_t sub = 1; sub <= 3; ++sub) {
        Ticks(1);
        auto sent = Sent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0][15], sub);
    }
    Ticks(1);
    EXPECT_TRUE(Sent().empty());
    EXPECT_FALSE(client->net.Channels[net::kSendDrain].Armed);
}

TEST_F(SendQueueTest, AFullQueueRefusesChatButKeepsEveryOtherPacket) {
    StartAndLogIn();
    // A game keeps the table through the outage; no keep-alive joins in.
    client->game.GameInProgress = true;
    client->timers.TimerKeepAlive->SetEnabled(false);
    socket.HangUp();
    socket.Close();
    constexpr int kQueued = 200;
    for (int i = 0; i < kQueued; ++i) {
        auto packet = protocol::NewPacket(protocol::kKeepAlive, 1);
        // Bytes 16 and 17 carry i low byte first, so the order can be checked after the drain.
        packet[16] = static_cast<std::uint8_t>(i);
        packet[17] = static_cast<std::uint8_t>(i >> 8);
        net::SendPacket(*client, packet);
    }
    client->table.PendingChatText = "hello";
    // With 200 packets queued, the chat is refused: the sending-too-fast line goes to Talk and
    // nothing is added to the queue.
    net::SendPacket(*client, Chat());
    EXPECT_EQ(client->forms.Talk("Text1").Lines.back(), texts::kSendingTooFast);
    EXPECT_EQ(client->net.Send.QueuedPackets(), static_cast<std::size_t>(kQueued));

    socket.Connect("127.0.0.1", 4000);
    socket.Accept();
    // Five spare ticks beyond one per packet send all 200 packets and no more, in queued order.
    Ticks(kQueued + 5);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), static_cast<std::size_t>(kQueued));
    for (int i = 0; i < kQueued; ++i) {
        ASSERT_EQ(
            sent[static_cast<std::size_t>(i)][16] | sent[static_cast<std::size_t>(i)][17] << 8, i);
    }
}

TEST_F(SendQueueTest, KeepAliveCarriesTheSeatAndTheLatestSessionTag) {
    StartAndLogIn();
    EXPECT_EQ(client->net.Tag, (protocol::SessionTag{0, 0}));
    client->game.seats.Hands[0].SeatBit = 4;
    Deliver(ServerPacket(200, 8, 1));
    // The reconnect result that follows does not replace the tag. The keep-alive carries the own
    // seat bit 4 at byte 6 and the tag 8, 1 at bytes 260 and 261.
    auto accepted = ServerPacket(protocol::kReconnectResult, 99, 99);
    accepted[15] = 1;
    Deliver(accepted);
    Ticks(4);
    // Calling the timer handler directly queues the keep-alive, and one tick sends it.
    net::TimerKeepAlive_Timer(*client);
    Ticks(1);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][3], protocol::kKeepAlive);
    EXPECT_EQ(sent[0][6], 4);
    EXPECT_EQ(sent[0][260], 8);
    EXPECT_EQ(sent[0][261], 1);
}

}  // namespace
}  // namespace tw::testing
