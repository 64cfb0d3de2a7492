// The "$"-terminated fields the game hall passes on the command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tw::net {

inline constexpr int kConnectDirect = 0;
inline constexpr int kConnectProxy = 5;

struct CommandLine {
    std::string LoginId;
    std::string LoginKey;
    std::string ServerHost;
    std::uint16_t ServerPort = 0;
    std::string LocationText;
    int ConnectMode = kConnectDirect;
    std::string ProxyHost;
    std::uint16_t ProxyPort = 0;
    std::string ProxyUser;
    std::string ProxyPassword;
    bool Spectator = false;
};

// Parses a trimmed, non-empty command line. Nothing when a field does not
// convert: a port that is not a decimal number from 0 to 65535, a mode that
// is not a 16-bit number, a spectator number that is not a number, or a
// login id or key character outside the single-byte range.
std::optional<CommandLine> ParseCommandLine(const std::string &line);

// Joins the program's arguments with single spaces and trims the result.
std::string JoinArguments(int argc, const char *const *argv);

}  // namespace tw::net
