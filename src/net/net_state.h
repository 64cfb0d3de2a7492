// The connection's remembered data: rings, tick channels, session tag,
// login packet, command line and flags.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "net/byte_rings.h"
#include "net/command_line.h"
#include "net/protocol/packet.h"
#include "net/protocol/session_messages.h"
#include "net/tick_channels.h"

namespace tw::net {

// Why the client waits for the socket to come up.
enum class ConnectionWait {
    None,
    Login,  // LoginSend waits to send the login or reconnect Packet
    Proxy,  // the proxy handshake waits for the proxy to accept
};

inline constexpr std::size_t kProxyBufferSize = 1024;

// Where the SOCKS5 handshake stands: each request is first due, then sent
// and waiting for its reply.
enum class ProxyStep : std::uint8_t {
    Idle = 0,
    GreetingToSend = 1,
    GreetingSent = 2,
    AuthenticationToSend = 3,
    AuthenticationSent = 4,
    ConnectRequestToSend = 5,
    ConnectRequestSent = 6,
};

// The SOCKS5 handshake on the game socket.
struct ProxyState {
    ProxyStep Step = ProxyStep::Idle;
    // The reply to the last request; emptied before every request.
    std::vector<std::uint8_t> Reply;
    // The load event finishes once the proxy has accepted the connection.
    bool FinishLoadWhenConnected = false;
};

// The hidden reconnect controller: tries every 3 s while a game lasts.
struct ReconnectState {
    bool Loaded = false;
    std::int16_t AttemptCount = 0;
    int Countdown = 0;
};

struct NetState {
    SendRing Send;
    RecvRing Recv;
    protocol::SessionTag Tag;
    TickChannels Channels{};
    std::uint32_t SilenceCount = 0;

    CommandLine Command;
    // Built once at start-up; sent as the login (MsgType 18) or reconnect
    // (28). The key lives only here, never in the command-line copy.
    protocol::LoginRequest LoginPacket;

    bool GameDataMode = true;  // arriving bytes go to the RecvRing
    bool LoginPending = false;
    bool LoggedIn = false;
    bool Reconnected = false;

    // The LoginSend wait for the socket, resumed by the socket's events.
    ConnectionWait Waiting = ConnectionWait::None;
    // A notice keeps the table still for a moment: no tick runs meanwhile.
    bool Paused = false;
    // A tick stopped part-way and waits to be resumed.
    bool TickSuspended = false;
    // Where the interrupted tick goes on once the wait is over.
    std::size_t ResumeTickAt = 0;
    // A failure of this connection ends the table (the first connection of
    // a table); a failed reconnect try only waits for the next try.
    bool FirstConnectOfTable = false;
    // The login or reconnect Packet has not gone out on this connection yet;
    // queued Packets wait behind it.
    bool LoginOutstanding = false;
    // Away from any table: no connection, waiting for the game hall's 22.
    bool AwayFromTable = false;

    ProxyState Proxy;
    ReconnectState Reconnect;
};

}  // namespace tw::net
