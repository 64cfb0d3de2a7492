// The heartbeat: arriving bytes, the tick channels and the dispatcher.
#pragma once

#include <cstdint>
#include <span>

#include "net/protocol/packet.h"
#include "net/tick_channels.h"
#include "platform/socket.h"

namespace tw {
class Client;
}

namespace tw::net {

// Receive checks without a Packet during a game before the client gives up.
inline constexpr std::uint32_t kSilenceLimit = 4999;

void Winsock1_DataArrival(Client &client, std::span<const std::uint8_t> bytes);
void TimerBong_Timer(Client &client);
// Runs the channels of the current tick from position `from` of the channel
// order; a channel that starts a wait ends the tick early and resumes it.
void RunTickChannels(Client &client, std::size_t from);
// Goes on with the tick that a wait interrupted.
void ResumeTick(Client &client);
// Ticks a channel waits before its work runs.
std::int16_t Threshold(Channel channel);
void ReceiveDrainWork(Client &client);
// Hands a received Packet to the handler of its message type.
void PacketDispatcher(Client &client, const protocol::Packet &packet);

}  // namespace tw::net
