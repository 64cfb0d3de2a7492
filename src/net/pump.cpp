// Arriving bytes, the 50 ms tick and the Packet dispatcher.
#include "net/pump.h"

#include <cstdio>
#include <exception>

#include "cards/game_log.h"
#include "client/client.h"
#include "game/clocks.h"
#include "net/handlers.h"
#include "net/lobby_link.h"
#include "net/login.h"
#include "net/proxy_handshake.h"
#include "net/send_queue.h"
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

void TimerBong_Timer(Client &client) {
    // Off for the whole tick, so that a channel that waits cannot be entered
    // again by the next tick.
    client.timers.TimerBong->SetEnabled(false);
    cards::CountGameLogTick(client);
    for (int channel = 0; channel < static_cast<int>(client.net.Channels.size()); ++channel) {
        if (channel != 8) {
            ++client.net.Channels[static_cast<std::size_t>(channel)].Ticks;
        }
    }
    RunTickChannels(client, 0);
}

namespace {

void RunChannelWork(Client &client, int channel) {
    switch (channel) {
        case kSendDrain:
            SendDrainWork(client);
            break;
        case kReceiveDrain:
            ReceiveDrainWork(client);
            break;
        case kLoginSend:
            LoginSendWork(client);
            break;
        case kChatBlink:
            table::ChatBlinkWork(client);
            break;
        case kTurnClock:
            game::TurnClockWork(client);
            break;
        case kStartClock:
            game::StartClockWork(client);
            break;
        case kLinkWatch:
            LinkWatchWork(client);
            break;
        case kBubbleTimer:
            game::BubbleTimerWork(client);
            break;
        default:
            break;
    }
}

// A wait that holds the tick: the socket for a login, or a notice's pause.
// (The proxy handshake waits outside any tick.)
bool IsWaiting(const NetState &net) {
    return net.Waiting == ConnectionWait::Login || net.Paused;
}

bool ConditionHolds(const Client &client, int channel) {
    if (channel == kTurnClock || channel == kStartClock) {
        return client.net.LoggedIn;
    }
    return true;
}

}  // namespace

void RunTickChannels(Client &client, std::size_t from) {
    for (std::size_t i = from; i < kChannelOrder.size(); ++i) {
        const int channel = kChannelOrder[i];
        TickChannel &state = client.net.Channels[static_cast<std::size_t>(channel)];
        if (state.Armed && state.Ticks >= Threshold(channel) && ConditionHolds(client, channel)) {
            const bool waitingBefore = IsWaiting(client.net);
            RunChannelWork(client, channel);
            if (!waitingBefore && IsWaiting(client.net)) {
                // The work waits (for the socket, or a notice's pause); the
                // rest of this tick runs when the wait ends (ResumeTick).
                client.net.ResumeTickAt = i;
                client.net.TickSuspended = true;
                return;
            }
        }
        if (state.Ticks >= Threshold(channel)) {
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
    TickChannel &state = client.net.Channels[static_cast<std::size_t>(kChannelOrder[at])];
    if (state.Ticks >= Threshold(kChannelOrder[at])) {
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
                ReturnToLobby(client);
            } else {
                client.services.desktop.Terminate(0);
            }
            net.SilenceCount = 0;
        }
    }
    if (net.Recv.Buffered() >= protocol::kPacketSize) {
        net.DispatchBuffer = net.Recv.Take();
        cards::LogReceivedPacket(client, net.DispatchBuffer);
        PacketDispatcher(client);
        if (client.game.GameInProgress) {
            net.SilenceCount = 0;
        }
    }
    net.Channels[kReceiveDrain].Ticks = net.Recv.Buffered() >= protocol::kPacketSize ? 1 : 0;
}

void PacketDispatcher(Client &client) {
    const protocol::Packet &packet = client.net.DispatchBuffer;
    const std::uint8_t msgType = packet[protocol::kMsgTypeAt];
    if (msgType != protocol::kReconnectResult) {
        client.net.Tag = protocol::ReadSessionTag(packet);
    }
    const PacketHandler handler = HandlerFor(msgType);
    if (handler == nullptr) {
        return;
    }
    try {
        handler(client);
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
