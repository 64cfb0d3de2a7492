// The handler of each server message and the link watch.
#pragma once

#include <cstdint>

namespace tw {
class Client;
}

namespace tw::net {

// Decodes the Packet in the dispatch buffer and hands the message to its
// handler; a malformed Packet throws before any state has changed.
using PacketHandler = void (*)(Client &);

// The handler of a message type; null for types the client ignores.
PacketHandler HandlerFor(std::uint8_t msgType);

// The link watch's work: a lost connection ends the table or starts the
// reconnect.
void LinkWatchWork(Client &client);

}  // namespace tw::net
