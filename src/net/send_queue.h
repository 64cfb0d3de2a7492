// Queuing Packets for the server and the per-tick drain.
#pragma once

#include "net/protocol/packet.h"

namespace tw {
class Client;
}

namespace tw::net {

inline constexpr std::size_t kChatTextLimit = 100;  // characters of one chat line

// Completes a Packet (chat text, session tag) and queues it.
void SendPacket(Client &client, protocol::Packet packet);

// Channel 0: hands one queued Packet to the socket when it is connected.
void SendDrainWork(Client &client);

// Sends a Packet straight to the socket, ahead of the queue.
void SendDirect(Client &client, const protocol::Packet &packet);

}  // namespace tw::net
