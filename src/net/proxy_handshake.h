// The SOCKS5 handshake (user name and password authentication) that runs on
// the game socket before any game data.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tw {
class Client;
}

namespace tw::net {

using ProxyBytes = std::vector<std::uint8_t>;

// The requests, built from the command line; nothing when they cannot be
// built (the message to show instead is returned by ProxyRequestProblem).
ProxyBytes ProxyGreeting();
std::optional<ProxyBytes> ProxyAuthentication(const std::string &user, const std::string &password);
std::optional<ProxyBytes> ProxyConnectRequest(const std::string &serverHost, std::uint16_t port);
// The text to show when the handshake cannot be built from these settings.
std::optional<std::string> ProxyRequestProblem(const Client &client);

// Connects to the proxy; the handshake goes on from its events.
void ProxyStart(Client &client);
// The proxy accepted the TCP connection.
void ProxyConnected(Client &client);
// Bytes from the proxy while the handshake runs.
void ProxyDataArrival(Client &client, std::span<const std::uint8_t> bytes);

}  // namespace tw::net
