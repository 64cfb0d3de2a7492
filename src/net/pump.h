// The heartbeat: arriving bytes, the tick channels and the dispatcher.
#pragma once

#include <cstdint>
#include <span>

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
void ReceiveDrainWork(Client &client);
void PacketDispatcher(Client &client);

}  // namespace tw::net
