// The TCP connection to the game server (or to a SOCKS5 proxy).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace tw::platform {

enum class SocketState { Closed, Connecting, Connected, Closing };

enum class SocketError { None, Refused, HostNotFound, Timeout, RemoteClosed, Other };

struct SocketEvents {
    std::function<void()> Connected;
    // Bytes arrive in chunks of any size; TCP keeps no message boundaries.
    std::function<void(std::span<const std::uint8_t>)> DataArrival;
    // The peer closed the connection.
    std::function<void()> Closed;
    // A connect attempt failed or the connection broke.
    std::function<void(SocketError)> Error;
};

class Socket {
public:
    virtual ~Socket() = default;
    virtual void SetEvents(SocketEvents events) = 0;
    // Starts connecting; the outcome arrives as Connected or Error.
    virtual void Connect(const std::string &host, std::uint16_t port) = 0;
    // Closes the connection; afterwards State() no longer reports Connected.
    virtual void Close() = 0;
    virtual SocketState State() const = 0;
    // Sends the bytes in order; ignored unless connected.
    virtual void Send(std::span<const std::uint8_t> bytes) = 0;
};

}  // namespace tw::platform
