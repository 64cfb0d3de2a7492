// Parsing of the game hall's options with QCommandLineParser.
#include "lobby/lobby_options.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <limits>

namespace tw::lobby {
namespace {

// Leaves value untouched when the option is not given, so the default stands. Otherwise it trims
// the text and reads it as an int, so " 7000 " gives 7000. Text like "70x", or 70000 for a port,
// sets error with the option's first name and the untrimmed text, and returns false.
bool ReadNumber(const QCommandLineParser &parser, const QCommandLineOption &option, int low,
                int high, int &value, QString &error) {
    if (!parser.isSet(option)) {
        return true;
    }
    const QString text = parser.value(option);
    bool converted = false;
    const int number = text.trimmed().toInt(&converted);
    if (!converted || number < low || number > high) {
        error = QStringLiteral("--%1 wants a number from %2 to %3, not \"%4\"")
                    .arg(option.names().constFirst())
                    .arg(low)
                    .arg(high)
                    .arg(text);
        return false;
    }
    value = number;
    return true;
}

// Overwrites only when the option is given. An option given as empty text does replace the default
// with an empty string.
void ReadText(const QCommandLineParser &parser, const QCommandLineOption &option, QString &value) {
    if (parser.isSet(option)) {
        value = parser.value(option);
    }
}

}  // namespace

// Uses parse() rather than process(), so nothing here prints or exits. Errors, help and options
// all come back in ParsedOptions.
ParsedOptions ParseLobbyOptions(const QStringList &arguments, const QString &clientPath) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "The game hall: seats the user at a table by starting the table client, shows "
        "every window message the table sends, and posts requests to the table.");
    const QCommandLineOption help = parser.addHelpOption();
    // Only the help text reads this default-built SeatFields, so the help shows what such a value
    // holds.
    const SeatFields defaults;
    const QCommandLineOption client(
        QStringLiteral("client"),
        QStringLiteral("The table client to start (default: tarnwick beside this program)."),
        QStringLiteral("path"));
    const QCommandLineOption host(
        QStringLiteral("server-host"),
        QStringLiteral("Game server host (default %1).").arg(defaults.ServerHost),
        QStringLiteral("host"));
    const QCommandLineOption port(
        QStringLiteral("server-port"),
        QStringLiteral("Game server port (default %1).").arg(defaults.ServerPort),
        QStringLiteral("port"));
    const QCommandLineOption loginId(
        QStringLiteral("login-id"),
        QStringLiteral("Login id, up to 16 ASCII characters (default %1).").arg(defaults.LoginId),
        QStringLiteral("id"));
    const QCommandLineOption key(QStringLiteral("key"),
                                 QStringLiteral("Login key, up to 16 ASCII characters."),
                                 QStringLiteral("key"));
    const QCommandLineOption location(QStringLiteral("location"),
                                      QStringLiteral("Location text shown at the table."),
                                      QStringLiteral("text"));
    const QCommandLineOption mode(
        QStringLiteral("connect-mode"),
        QStringLiteral("0 = direct (default), 5 = through a SOCKS5 proxy, other = no connection."),
        QStringLiteral("mode"));
    const QCommandLineOption proxyHost(
        QStringLiteral("proxy-host"),
        QStringLiteral("SOCKS5 proxy host (default %1).").arg(defaults.ProxyHost),
        QStringLiteral("host"));
    const QCommandLineOption proxyPort(
        QStringLiteral("proxy-port"),
        QStringLiteral("SOCKS5 proxy port (default %1).").arg(defaults.ProxyPort),
        QStringLiteral("port"));
    const QCommandLineOption proxyUser(
        QStringLiteral("proxy-user"), QStringLiteral("SOCKS5 proxy user."), QStringLiteral("user"));
    const QCommandLineOption proxyPassword(QStringLiteral("proxy-password"),
                                           QStringLiteral("SOCKS5 proxy password."),
                                           QStringLiteral("password"));
    const QCommandLineOption seat(QStringLiteral("seat"),
                                  QStringLiteral("Seat the user at once after start-up."));
    parser.addOptions({client, host, port, loginId, key, location, mode, proxyHost, proxyPort,
                       proxyUser, proxyPassword, seat});

    ParsedOptions parsed;
    // Set before parsing so that --client can replace it below, and so that an early error return
    // still carries the path.
    parsed.Options.ClientPath = clientPath;
    if (!parser.parse(arguments)) {
        parsed.Error = parser.errorText();
        return parsed;
    }
    // Help takes precedence: a stray argument or a bad number given with --help is not reported.
    if (parser.isSet(help)) {
        parsed.ShowHelp = true;
        parsed.HelpText = parser.helpText();
        return parsed;
    }
    // The hall takes no positional arguments. Only the first extra one is named in the error.
    if (!parser.positionalArguments().isEmpty()) {
        parsed.Error = QStringLiteral("unexpected argument \"%1\"")
                           .arg(parser.positionalArguments().constFirst());
        return parsed;
    }

    LobbyOptions &options = parsed.Options;
    SeatFields &fields = options.Fields;
    ReadText(parser, client, options.ClientPath);
    ReadText(parser, host, fields.ServerHost);
    ReadText(parser, loginId, fields.LoginId);
    ReadText(parser, key, fields.LoginKey);
    ReadText(parser, location, fields.LocationText);
    ReadText(parser, proxyHost, fields.ProxyHost);
    ReadText(parser, proxyUser, fields.ProxyUser);
    ReadText(parser, proxyPassword, fields.ProxyPassword);
    // The server port is 1..65535, the proxy port may be 0, and the mode spans the signed 16-bit
    // range. These match BuildCommandLine's bounds, except that it refuses a proxy port of 0 in
    // the proxy mode.
    constexpr int kPortMax = std::numeric_limits<quint16>::max();
    // The || chain stops at the first bad number, in the order server port, proxy port, mode. Only
    // one error is reported, and any later numbers are left unread.
    if (!ReadNumber(parser, port, 1, kPortMax, fields.ServerPort, parsed.Error) ||
        !ReadNumber(parser, proxyPort, 0, kPortMax, fields.ProxyPort, parsed.Error) ||
        !ReadNumber(parser, mode, std::numeric_limits<qint16>::min(),
                    std::numeric_limits<qint16>::max(), fields.ConnectMode, parsed.Error)) {
        return parsed;
    }
    // Reached when the given client path was empty and --client was not set, or when --client was
    // given as empty text.
    if (options.ClientPath.isEmpty()) {
        parsed.Error = QStringLiteral("--client wants the path of the table client");
        return parsed;
    }
    // --seat takes no value; being present is all it says.
    options.SeatAtStart = parser.isSet(seat);
    return parsed;
}

}  // namespace tw::lobby
