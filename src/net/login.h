// Logging in once the socket is up, the login result and the keep-alive.
#pragma once

#include "net/protocol/session_messages.h"
#include "platform/socket.h"

namespace tw {
class Client;
}

namespace tw::net {

// Channel 2: waits for the connection and sends the login (or reconnect)
// Packet straight to the socket.
void LoginSendWork(Client &client);
void HandleLoginResult(Client &client, const protocol::LoginResult &result);
void TimerKeepAlive_Timer(Client &client);

// Socket events.
void Winsock1_Connect(Client &client);
void Winsock1_Close(Client &client);
void Winsock1_Error(Client &client, platform::SocketError error);
void ConnectTimeout_Timer(Client &client);

}  // namespace tw::net
