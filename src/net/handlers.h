// The handler of each server message and the work of each tick channel.
#pragma once

#include <cstdint>

namespace tw {
class Client;
}

namespace tw::net {

using PacketHandler = void (*)(Client &);

// The handler of a message type; null for types the client ignores.
PacketHandler HandlerFor(std::uint8_t msgType);

// Channel work owned by the game flow, chat and the link watch.
void ChatBlinkWork(Client &client);
void TurnClockWork(Client &client);
void StartClockWork(Client &client);
void BubbleTimerWork(Client &client);
void LinkWatchWork(Client &client);

}  // namespace tw::net
