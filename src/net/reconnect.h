// The automatic reconnect during a game: one try every 3 s, 21 at most.
#pragma once

#include "net/protocol/session_messages.h"
#include "platform/clock.h"

namespace tw {
class Client;
}

namespace tw::net {

// The first try comes one try interval after the loss was noticed.
inline constexpr platform::Milliseconds kReconnectStartInterval{1};
inline constexpr platform::Milliseconds kReconnectTryInterval{3000};
inline constexpr int kReconnectTries = 21;

// Loads the hidden reconnect controller (its load event runs only when it
// was not loaded).
void LoadReconnectController(Client &client);
void UnloadReconnectController(Client &client);
void TimerReconnect_Timer(Client &client);
void TimerCount_Timer(Client &client);
void ReconnectAttempt(Client &client);
void HandleReconnectResult(Client &client, const protocol::ReconnectResult &result);

}  // namespace tw::net
