// Arriving bytes, the 50 ms tick and the Packet dispatcher.
#include "net/pump.h"

#include <array>
#include <cstdio>
#include <exception>

#include "client/client.h"
#include "game/clocks.h"
#include "game/table_lifecycle.h"
#include "net/handlers.h"
#include "net/lobby_link.h"
#include "net/login.h"
#include "net/proxy_handshake.h"
#include "net/send_queue.h"
#include "records/game_log.h"
#include "table/chat.h"

namespace tw::net {

void Winsock1_DataArrival(Client &client, std::span<const std::uint8_t> bytes) {
    if (!client.net.GameDataMode) {
        // The proxy handshake reads these bytes.
        ProxyDataArrival(client, bytes);
        return;
    }
    for (std::uint8_t byte : bytes) {
        if (!client.net.Recv.Push(byte)) {
            // More than the ring holds is waiting: nothing sane can follow.
            RestoreLobby(client);
            client.services.desktop.Terminate(1);
        }
    }
    Arm(client.net.Channels[kReceiveDrain]);
}

namespace {

// One row per channel, in the order a tick runs them.
struct ChannelRow {
    Channel Id;
    // Ticks the channel waits before its work runs.
    std::int16_t Threshold;
    // The clocks count only while the client is logged in.
    bool NeedsLogin;
    void (*Work)(Client &);
};

constexpr std::array<ChannelRow, kChannelCount> kChannelTable = {{
    {kSendDrain, 1, false, SendDrainWork},
    {kReceiveDrain, 2, false, ReceiveDrainWork},
    {kLoginSend, 4, false, LoginSendWork},  // 200 ms after the connect starts
    {kChatBlink, 8, false, table::ChatBlinkWork},
    {kTurnClock, 20, true, game::TurnClockWork},  // one second
    {kStartClock, 20, true, game::StartClockWork},
    {kLinkWatch, 1, false, LinkWatchWork},
    {kBubbleTimer, 40, false, game::BubbleTimerWork},
}};

constexpr bool RowsInChannelOrder() {
    for (std::size_t i = 0; i < kChannelTable.size(); ++i) {
        if (kChannelTable[i].Id != static_cast<Channel>(i)) {
            return false;
        }
    }
    return true;
}
static_assert(RowsInChannelOrder(), "the table's rows follow the channels' ids");

// A wait that holds the tick: the socket for a login, or a notice's pause.
// (The proxy handshake waits outside any tick.)
bool IsWaiting(const NetState &net) {
    return net.Waiting == ConnectionWait::Login || net.Paused;
}

}  // namespace

std::int16_t Threshold(Channel channel) {
    return kChannelTable[static_cast<std::size_t>(channel)].Threshold;
}

void TimerBong_Timer(Client &client) {
    // Off for the whole tick, so that a channel that waits cannot be entered
    // again by the next tick.
    client.timers.TimerBong->SetEnabled(false);
    records::CountGameLogTick(client);
    for (TickChannel &channel : client.net.Channels) {
        ++channel.Ticks;
    }
    RunTickChannels(client, 0);
}

void RunTickChannels(Client &client, std::size_t from) {
    for (std::size_t i = from; i < kChannelTable.size(); ++i) {
        const ChannelRow &row = kChannelTable[i];
        TickChannel &state = client.net.Channels[i];
        if (state.Armed && state.Ticks >= row.Threshold &&
            (!row.NeedsLogin || client.net.LoggedIn)) {
            const bool waitingBefore = IsWaiting(client.net);
            row.Work(client);
            if (!waitingBefore && IsWaiting(client.net)) {
                // The work waits (for the socket, or a notice's pause); the
                // rest of this tick runs when the wait ends (ResumeTick).
                client.net.ResumeTickAt = i;
                client.net.TickSuspended = true;
                return;
            }
        }
        if (state.Ticks >= row.Threshold) {
            state.Ticks = 0;
        }
    }
    client.timers.TimerBong->SetEnabled(true);
}

void ResumeTick(Client &client) {
    if (!client.net.TickSuspended) {
        return;
    }
    client.net.TickSuspended = false;
    const std::size_t at = client.net.ResumeTickAt;
    TickChannel &state = client.net.Channels[at];
    if (state.Ticks >= kChannelTable[at].Threshold) {
        state.Ticks = 0;
    }
    RunTickChannels(client, at + 1);
}

void ReceiveDrainWork(Client &client) {
    NetState &net = client.net;
    if (client.game.GameInProgress) {
        ++net.SilenceCount;
        if (net.SilenceCount > kSilenceLimit) {
            if (client.services.windows.Exists(table::kLobbyCaption)) {
                game::ReturnToLobby(client);
            } else {
                client.services.desktop.Terminate(0);
            }
            net.SilenceCount = 0;
        }
    }
    if (net.Recv.Buffered() >= protocol::kPacketSize) {
        const protocol::Packet packet = net.Recv.Take();
        records::LogReceivedPacket(client, packet);
        PacketDispatcher(client, packet);
        if (client.game.GameInProgress) {
            net.SilenceCount = 0;
        }
    }
    net.Channels[kReceiveDrain].Ticks = net.Recv.Buffered() >= protocol::kPacketSize ? 1 : 0;
}

void PacketDispatcher(Client &client, const protocol::Packet &packet) {
    const std::uint8_t msgType = packet[protocol::kMsgTypeAt];
    if (msgType != protocol::kReconnectResult) {
        client.net.Tag = protocol::ReadSessionTag(packet);
    }
    const PacketHandler handler = HandlerFor(msgType);
    if (handler == nullptr) {
        return;
    }
    try {
        handler(client, packet);
    } catch (const std::exception &failure) {
        // A malformed Packet or a failed step: hand the user back to the
        // lobby rather than go on with a table in an unknown state.
        std::fprintf(stderr, "tarnwick: message %u could not be handled: %s\n",
                     static_cast<unsigned>(msgType), failure.what());
        RestoreLobby(client);
        client.services.desktop.Terminate(1);
    }
}

}  // namespace tw::net
