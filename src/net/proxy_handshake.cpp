// The SOCKS5 handshake.
#include "net/proxy_handshake.h"

#include <arpa/inet.h>

#include "client/client.h"
#include "client/texts.h"
#include "net/lobby_link.h"
#include "net/pump.h"
#include "net/send_queue.h"
#include "table/forms.h"

namespace tw::net {

namespace {

// Byte values of the SOCKS5 and user/password wire formats, used both by the requests below and by
// the checks on the replies.
constexpr std::uint8_t kSocksVersion = 5;
constexpr std::uint8_t kMethodNone = 0;
constexpr std::uint8_t kMethodUserPassword = 2;
constexpr std::uint8_t kAuthVersion = 1;
constexpr std::uint8_t kCommandConnect = 1;
constexpr std::uint8_t kAddressIpv4 = 1;
constexpr std::uint8_t kAddressDomain = 3;
constexpr std::uint8_t kAddressIpv6 = 4;

// The length goes out in one byte, and bytes of 0x80 and above are refused, so only texts of at
// most 255 ASCII bytes pass; an empty text passes with length 0.
bool FitsOneByteText(const std::string &text) {
    if (text.size() > 255) {
        return false;
    }
    for (unsigned char c : text) {
        if (c >= 0x80) {
            return false;
        }
    }
    return true;
}

// Shows the text and closes the socket; the proxy step is not changed here.
void Fail(Client &client, const char *text) {
    client.services.desktop.MessageBox("", text);
    client.services.socket.Close();
}

// Sends the request of the current step and moves the step on.
void ProxySend(Client &client) {
    ProxyState &proxy = client.net.Proxy;
    const CommandLine &command = client.net.Command;
    ProxyBytes request;
    switch (proxy.Step) {
        case ProxyStep::GreetingToSend:
            request = ProxyGreeting();
            proxy.Step = ProxyStep::GreetingSent;
            break;
        case ProxyStep::AuthenticationToSend:
            // The dereferences here and below rely on ProxyStart, which returns before connecting
            // when ProxyRequestProblem reports that either request cannot be built.
            request = *ProxyAuthentication(command.ProxyUser, command.ProxyPassword);
            proxy.Step = ProxyStep::AuthenticationSent;
            break;
        case ProxyStep::ConnectRequestToSend:
            request = *ProxyConnectRequest(command.ServerHost, command.ServerPort);
            proxy.Step = ProxyStep::ConnectRequestSent;
            break;
        default:
            return;
    }
    // Cleared before sending, so the next reply is collected from its first byte instead of being
    // appended to the previous one.
    proxy.Reply.clear();
    client.services.socket.Send(request);
}

// The whole connect reply: 4 bytes of header, the bound address, 2 bytes of
// port. Nothing until enough of it has arrived to tell its length.
std::optional<std::size_t> ConnectReplyLength(const ProxyBytes &reply) {
    if (reply.size() < 4) {
        return std::nullopt;
    }
    switch (reply[3]) {
        case kAddressIpv4:
            return 4 + 4 + 2;
        case kAddressIpv6:
            return 4 + 16 + 2;
        case kAddressDomain:
            if (reply.size() < 5) {
                return std::nullopt;
            }
            // Example: a domain of 11 bytes gives 4 + 1 + 11 + 2 = 18 bytes. No length is known
            // until the length byte itself has arrived.
            return 4 + 1 + std::size_t{reply[4]} + 2;
        default:
            return 4 + 4 + 2;  // an unknown type: the usual size
    }
}

void HandshakeDone(Client &client, std::size_t replyLength) {
    NetState &net = client.net;
    // Bytes past the connect reply are the server's first game data.
    const ProxyBytes rest(net.Proxy.Reply.begin() + static_cast<std::ptrdiff_t>(replyLength),
                          net.Proxy.Reply.end());
    net.Proxy.Reply.clear();
    net.Proxy.Step = ProxyStep::Idle;
    // GameDataMode is set before `rest` is handed on, so Winsock1_DataArrival puts those bytes
    // into the receive ring rather than back into ProxyDataArrival.
    net.GameDataMode = true;
    PostToLobby(client, kLobbyLeaveIfPossible);
    table::ShowNotice(client.forms.MainForm("Sysmsg", 0), texts::kProxyConnected);
    // The login packet is sent directly as soon as the tunnel is open. After ReconnectAttempt it
    // carries a reconnect, and on this path ReconnectAttempt has disarmed kLoginSend.
    SendDirect(client, net.LoginPacket.Encode());
    net.LoginOutstanding = false;
    client.timers.TimerBong->SetEnabled(true);
    if (!rest.empty()) {
        Winsock1_DataArrival(client, rest);
    }
}

void ProxyReply(Client &client) {
    ProxyState &proxy = client.net.Proxy;
    const ProxyBytes &reply = proxy.Reply;
    // A reply split across chunks is judged once its two bytes are in.
    if (reply.size() < 2) {
        return;
    }
    // Each sent step accepts only its expected answer. In ConnectRequestSent, a good header with
    // too few bytes simply waits for more data.
    switch (proxy.Step) {
        case ProxyStep::GreetingSent:
            // Method 2 leads to the user/password step and method 0 goes straight to the connect
            // request; any other answer fails.
            if (reply[0] == kSocksVersion && reply[1] == kMethodUserPassword) {
                proxy.Step = ProxyStep::AuthenticationToSend;
                ProxySend(client);
            } else if (reply[0] == kSocksVersion && reply[1] == kMethodNone) {
                proxy.Step = ProxyStep::ConnectRequestToSend;
                ProxySend(client);
            } else {
                Fail(client, texts::kProxyRequestFailed);
            }
            break;
        case ProxyStep::AuthenticationSent:
            if (reply[0] == kAuthVersion && reply[1] == 0) {
                proxy.Step = ProxyStep::ConnectRequestToSend;
                ProxySend(client);
            } else {
                Fail(client, texts::kProxyAuthFailed);
            }
            break;
        case ProxyStep::ConnectRequestSent:
            if (reply[0] != kSocksVersion || reply[1] != 0) {
                Fail(client, texts::kProxyConnectFailed);
            } else if (auto length = ConnectReplyLength(reply); length && reply.size() >= *length) {
                HandshakeDone(client, *length);
            }
            break;
        default:
            break;
    }
}

}  // namespace

ProxyBytes ProxyGreeting() {
    // Version 5, then two methods offered: no authentication, and user name with password.
    return {kSocksVersion, 2, kMethodNone, kMethodUserPassword};
}

std::optional<ProxyBytes> ProxyAuthentication(const std::string &user,
                                              const std::string &password) {
    if (!FitsOneByteText(user) || !FitsOneByteText(password)) {
        return std::nullopt;
    }
    // Layout: version 1, user length, user bytes, password length, password bytes. For example,
    // "bob" and "pw" give 1 3 b o b 2 p w.
    ProxyBytes request{kAuthVersion, static_cast<std::uint8_t>(user.size())};
    request.insert(request.end(), user.begin(), user.end());
    request.push_back(static_cast<std::uint8_t>(password.size()));
    request.insert(request.end(), password.begin(), password.end());
    return request;
}

std::optional<ProxyBytes> ProxyConnectRequest(const std::string &serverHost, std::uint16_t port) {
    in_addr address{};
    // Only a dotted IPv4 literal is accepted; a host name fails here, which ProxyRequestProblem
    // reports as kProxyNeedsIpv4.
    if (inet_pton(AF_INET, serverHost.c_str(), &address) != 1) {
        return std::nullopt;
    }
    // s_addr holds the address in network order, so the octets are sent as they lie in memory. The
    // port goes high byte first, e.g. 8000 as 31, 64.
    const auto *octets = reinterpret_cast<const std::uint8_t *>(&address.s_addr);
    return ProxyBytes{kSocksVersion,
                      kCommandConnect,
                      0,
                      kAddressIpv4,
                      octets[0],
                      octets[1],
                      octets[2],
                      octets[3],
                      static_cast<std::uint8_t>(port / 256),
                      static_cast<std::uint8_t>(port % 256)};
}

std::optional<std::string> ProxyRequestProblem(const Client &client) {
    const CommandLine &command = client.net.Command;
    // The host is checked first, so when both settings are unusable only the host message is
    // shown.
    if (!ProxyConnectRequest(command.ServerHost, command.ServerPort)) {
        return texts::kProxyNeedsIpv4;
    }
    if (!ProxyAuthentication(command.ProxyUser, command.ProxyPassword)) {
        return texts::kProxyBadCredentials;
    }
    return std::nullopt;
}

void ProxyStart(Client &client) {
    NetState &net = client.net;
    // From here on, arriving bytes go to the handshake rather than to the receive ring.
    net.GameDataMode = false;
    if (auto problem = ProxyRequestProblem(client)) {
        // Nothing is sent: the settings cannot make a valid request.
        client.services.desktop.MessageBox("", *problem);
        return;
    }
    net.LoginOutstanding = true;
    // ConnectionWait::Proxy does not hold the tick, because IsWaiting counts only Login and
    // Paused.
    net.Waiting = ConnectionWait::Proxy;
    client.services.socket.Connect(net.Command.ProxyHost, net.Command.ProxyPort);
    // The connect timeout is enabled only for the first connect of a table; ReconnectAttempt
    // clears that flag.
    if (net.FirstConnectOfTable) {
        client.timers.ConnectTimeout->SetEnabled(true);
    }
}

void ProxyConnected(Client &client) {
    NetState &net = client.net;
    net.Waiting = ConnectionWait::None;
    net.LoginPending = true;
    net.Proxy.Step = ProxyStep::GreetingToSend;
    ProxySend(client);
    // Arms kLinkWatch, whose threshold is one tick, once the greeting has gone out.
    Arm(net.Channels[kLinkWatch]);
}

void ProxyDataArrival(Client &client, std::span<const std::uint8_t> bytes) {
    ProxyBytes &reply = client.net.Proxy.Reply;
    // Bytes are kept across chunks. The reply is judged only once, after the whole chunk has been
    // appended.
    for (std::uint8_t byte : bytes) {
        reply.push_back(byte);
        if (reply.size() >= kProxyBufferSize) {
            // More than a reply can hold without a new request.
            RestoreLobby(client);
            client.services.desktop.Terminate(1);
        }
    }
    ProxyReply(client);
}

}  // namespace tw::net
