// The game hall's command line.
#include "net/command_line.h"

#include <gtest/gtest.h>

namespace tw::net {
namespace {

// Each row is a whole line split on "$". Login id, key, host, port and location text come first,
// and what follows the fifth field decides spectator, mode and proxy. Invalid rows fill only name,
// line and valid, so their other fields are never read.
TEST(CommandLine, FieldsAndForms) {
    struct Row {
        const char *name;
        const char *line;
        bool valid;
        bool spectator;
        const char *host;
        int port;
        int mode;
        const char *location;
        int proxyPort;
    };
    // The port rows mark the accepted range. 40000 passes, so the port is not read as a signed
    // 16-bit value, and 65535 passes while 65536 fails. A minus sign or a letter fails, and an
    // empty field reads as 0.
    const Row rows[] = {
        {"ten fields", "id$key$10.0.0.1$4000$Room 1$0$proxy$1080$u$p$", true, false, "10.0.0.1",
         4000, 0, "Room 1", 1080},
        {"spectator with a number", "id$key$host$4000$Room$12.5", true, true, "host", 4000, 0,
         "Room", 0},
        {"five fields only", "id$key$host$4000$Room$", true, false, "host", 4000, 0, "Room", 0},
        {"spectator remainder not a number", "id$key$host$4000$Room$abc", false},
        {"spectator with nothing after the fifth field", "id$key$host$4000$Room$ ", false},
        {"port above 32767", "id$key$host$40000$Room$0$$$$$", true, false, "host", 40000, 0, "Room",
         0},
        {"highest port", "id$key$host$65535$R$", true, false, "host", 65535, 0, "R", 0},
        {"port past 16 bits", "id$key$host$65536$R$", false},
        {"negative port", "id$key$host$-1$R$", false},
        {"port not a number", "id$key$host$40a$R$", false},
        {"empty port reads 0", "id$key$host$$R$", true, false, "host", 0, 0, "R", 0},
        {"proxy mode", "id$key$1.2.3.4$4000$R$5$9.9.9.9$1080$user$pw$", true, false, "1.2.3.4",
         4000, 5, "R", 1080},
        {"mode not a number", "id$key$host$4000$R$x$$$$$", false},
        {"unknown mode", "id$key$host$4000$R$3$$$$$", true, false, "host", 4000, 3, "R", 0},
        {"login id outside the single-byte range", "用户$key$host$4000$R$", false},
        {"login key outside the single-byte range", "id$钥匙$host$4000$R$", false},
    };
    // A remainder after the fifth field that is a number, such as 12.5, marks a spectator with no
    // mode or proxy. A remainder like "abc" or a lone space fails the whole line.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const auto parsed = ParseCommandLine(row.line);
        ASSERT_EQ(parsed.has_value(), row.valid);
        if (!row.valid) {
            continue;
        }
        // Every valid row uses "id" and "key", so only the other fields vary from row to row.
        EXPECT_EQ(parsed->LoginId, "id");
        EXPECT_EQ(parsed->LoginKey, "key");
        EXPECT_EQ(parsed->Spectator, row.spectator);
        EXPECT_EQ(parsed->ServerHost, row.host);
        EXPECT_EQ(parsed->ServerPort, row.port);
        EXPECT_EQ(parsed->ConnectMode, row.mode);
        EXPECT_EQ(parsed->LocationText, row.location);
        EXPECT_EQ(parsed->ProxyPort, row.proxyPort);
    }
}

TEST(CommandLine, ProxyCredentialsAndArguments) {
    const auto parsed = ParseCommandLine("id$key$1.2.3.4$4000$R$5$9.9.9.9$1080$user$secret$");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->ProxyHost, "9.9.9.9");
    EXPECT_EQ(parsed->ProxyUser, "user");
    EXPECT_EQ(parsed->ProxyPassword, "secret");

    // JoinArguments skips argv[0], joins the rest with single spaces and trims the outer spaces,
    // so a location split by the shell ("Table one") comes back whole. With argc 1 there is
    // nothing to join and the result is empty.
    const char *argv[] = {"tarnwick", "  id$key$host$4000$Table", "one$", "0$$$$$  "};
    EXPECT_EQ(JoinArguments(4, argv), "id$key$host$4000$Table one$ 0$$$$$");
    EXPECT_EQ(JoinArguments(1, argv), "");
}

}  // namespace
}  // namespace tw::net
