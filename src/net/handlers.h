// The handler of each server message and the link watch.
#pragma once

#include <cstdint>

#include "net/protocol/packet.h"

namespace tw {
class Client;
}

namespace tw::net {

// Decodes a received Packet and hands the message to its handler; a
// malformed Packet throws before any state has changed.
using PacketHandler = void (*)(Client &, const protocol::Packet &);

// The handler of a message type; null for types the client ignores.
PacketHandler HandlerFor(std::uint8_t msgType);

// The link watch's work: a lost connection ends the table or starts the
// reconnect.
void LinkWatchWork(Client &client);

}  // namespace tw::net
