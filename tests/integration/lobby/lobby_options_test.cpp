// The game hall's own options.
#include "lobby/lobby_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace tw::lobby {
namespace {

// Passed to ParseLobbyOptions as the fallback client path, and expected back unchanged when
// --client is absent.
const QString kDefaultClient = QStringLiteral("/opt/tarnwick/bin/tarnwick");

// The arguments are taken by value so a program name can be put first, as in a real argument list,
// leaving the options from the second entry on.
ParsedOptions Parse(QStringList arguments) {
    arguments.prepend(QStringLiteral("tarnwick-lobby"));
    return ParseLobbyOptions(arguments, kDefaultClient);
}

TEST(LobbyOptions, WithoutOptionsTheHallPointsAtTheLocalTableServer) {
    const ParsedOptions parsed = Parse({});
    // On failure the parser's error text is printed, showing which option was rejected.
    ASSERT_TRUE(parsed.Error.isEmpty()) << parsed.Error.toStdString();
    EXPECT_FALSE(parsed.ShowHelp);
    const LobbyOptions &options = parsed.Options;
    EXPECT_EQ(options.ClientPath, kDefaultClient);
    EXPECT_FALSE(options.SeatAtStart);
    EXPECT_EQ(options.Fields.ServerHost, "127.0.0.1");
    EXPECT_EQ(options.Fields.ServerPort, 47100);
    EXPECT_EQ(options.Fields.ConnectMode, kConnectDirect);
    EXPECT_EQ(options.Fields.LoginId, "player1");
    EXPECT_TRUE(options.Fields.LoginKey.isEmpty());
}

TEST(LobbyOptions, EveryFieldCanBeGiven) {
    const ParsedOptions parsed = Parse({
        "--client",
        "/tmp/fake client",
        "--server-host",
        "table.example",
        "--server-port",
        "40000",
        "--login-id",
        "alice",
        "--key",
        "k1",
        "--location",
        QString::fromUtf8("二号桌"),
        "--connect-mode",
        "5",
        "--proxy-host",
        "10.1.1.1",
        "--proxy-port",
        "1081",
        "--proxy-user",
        "pu",
        "--proxy-password",
        "pp",
        "--seat",
    });
    ASSERT_TRUE(parsed.Error.isEmpty()) << parsed.Error.toStdString();
    SeatFields expected;
    expected.ServerHost = "table.example";
    expected.ServerPort = 40000;
    expected.LoginId = "alice";
    expected.LoginKey = "k1";
    expected.LocationText = QString::fromUtf8("二号桌");
    expected.ConnectMode = 5;
    expected.ProxyHost = "10.1.1.1";
    expected.ProxyPort = 1081;
    expected.ProxyUser = "pu";
    expected.ProxyPassword = "pp";
    // The SeatFields are compared whole, so any field the parser left unset or put in the wrong
    // member fails here.
    EXPECT_EQ(parsed.Options.Fields, expected);
    EXPECT_EQ(parsed.Options.ClientPath, "/tmp/fake client");
    EXPECT_TRUE(parsed.Options.SeatAtStart);
}

TEST(LobbyOptions, RefusesWhatCannotBeUsed) {
    // The rows cover ports that are not numbers or lie outside 1 to 65535, a mode that is not a
    // number or is too large, an empty --client, an unknown option, a stray positional argument,
    // and an option with no value.
    const std::vector<QStringList> rows = {
        {"--server-port", "http"},   {"--server-port", "0"},
        {"--server-port", "65536"},  {"--server-port", "-1"},
        {"--proxy-port", "70000"},   {"--connect-mode", "five"},
        {"--connect-mode", "40000"}, {"--client", ""},
        {"--no-such-option"},        {"leftover"},
        {"--server-host"},
    };
    for (const QStringList &row : rows) {
        SCOPED_TRACE(row.join(' ').toStdString());
        const ParsedOptions parsed = Parse(row);
        EXPECT_FALSE(parsed.Error.isEmpty());
        // A failed parse must never ask for seating at start-up.
        EXPECT_FALSE(parsed.Options.SeatAtStart);
    }
}

TEST(LobbyOptions, HelpListsTheOptions) {
    // --help sets ShowHelp and fills HelpText rather than reporting an error.
    const ParsedOptions parsed = Parse({"--help"});
    EXPECT_TRUE(parsed.ShowHelp);
    for (const char *option : {"--client", "--server-host", "--server-port", "--login-id", "--key",
                               "--location", "--seat"}) {
        EXPECT_TRUE(parsed.HelpText.contains(QLatin1String(option))) << option;
    }
}

}  // namespace
}  // namespace tw::lobby
