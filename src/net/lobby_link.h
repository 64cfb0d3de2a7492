// The link with the game hall: its window messages, and dropping the table.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/clock.h"
#include "platform/window_messages.h"

namespace tw {
class Client;
}

namespace tw::net {

// Messages between the table and the game hall.
inline constexpr std::uint32_t kLobbyConnect = 22;
inline constexpr std::uint32_t kLobbyLeaveIfPossible = 771;  // also: connection up / logged in
inline constexpr std::uint32_t kLobbyLeaveNow = 1024;        // also: the answer "not in a game"
inline constexpr std::uint32_t kLobbyStatus = 1125;          // also: the answer "in a game"
inline constexpr std::uint32_t kLobbyBusyLoggingIn = 1126;
inline constexpr std::uint32_t kLobbyDealt = 1127;

// The leave Packet needs a moment on the wire before the socket closes;
// after a reconnect the server is given longer.
inline constexpr platform::Milliseconds kLeaveWait{400};
inline constexpr platform::Milliseconds kLeaveWaitAfterReconnect{800};
// Away from the table the client looks this often whether its game hall is
// still there; slow, since only a hall that has quit is looked for.
inline constexpr platform::Milliseconds kHallWatchInterval{2000};

void PostToLobby(Client &client, std::uint32_t number);
// Brings the game hall back; ends the client when there is none.
void RestoreLobby(Client &client);
void MinimizeLobby(Client &client);
std::uint32_t LobbyWndProc(Client &client, const platform::WindowMessage &message);

// Away from the table, the client waits for the game hall's 22; a hall that
// has quit sends none, so the client then ends.
void AwaitLobby(Client &client);
void HallWatch_Timer(Client &client);

// Sends the leave Packet straight to the socket and gives it time to go out
// before `then` runs.
void SendLeaveNow(Client &client, std::function<void()> then);

// Starts a direct connection to the game server (start-up and message 22).
void ConnectDirect(Client &client);
// Starts the proxy handshake towards the game server.
void ConnectThroughProxy(Client &client);

}  // namespace tw::net
