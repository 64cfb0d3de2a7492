// The options of the table server.
#include "command_line.h"

#include <QCommandLineParser>
#include <QDir>

#include "records/deal_from_log.h"

namespace tw::server {
namespace {

// Returns nothing when the text is not a whole integer, does not fit in a long long, or falls
// outside the inclusive range; for example, a port of "70000" is refused.
std::optional<long long> Number(const QString &text, long long low, long long high) {
    bool ok = false;
    const long long value = text.toLongLong(&ok);
    if (!ok || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// Only the exact lowercase words are accepted, so "ON" or "1" is refused.
std::optional<bool> OnOff(const QString &text) {
    if (text == "on") {
        return true;
    }
    if (text == "off") {
        return false;
    }
    return std::nullopt;
}

// An empty string passes; because only single-byte ASCII passes, a QChar count limit is also a
// byte limit on the converted std::string.
bool IsPrintableAscii(const QString &text) {
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E) {
            return false;
        }
    }
    return true;
}

// The log's deal as the table deals it, its seat for the first person and its
// landlord stage, kicks and wild cards for every game of the run.
std::string DealFromLog(const QString &path, ServerOptions &options) {
    // Overwrites the deal, person seat, stage, kicks and wild settings already parsed from other
    // options, so it has to run after them; an empty returned string means success.
    auto read = records::DealFromLogFile(path.toStdString());
    if (auto *error = std::get_if<std::string>(&read)) {
        return "cannot deal from " + path.toStdString() + ": " + *error;
    }
    const records::LoggedDeal &logged = std::get<records::LoggedDeal>(read);
    DealtCards dealt;
    dealt.Hands = logged.Hands;
    dealt.Bottom = logged.Bottom;
    dealt.WildCard = logged.WildCard;
    dealt.WildCards = logged.WildCards;
    dealt.FirstSeat = logged.FirstSeat;
    options.FirstDeal = std::move(dealt);
    options.PersonSeat = logged.PlayerSeat;
    options.Game.Stage = logged.PointsBidding ? LandlordStage::Points : LandlordStage::Call;
    options.Game.Kicks = logged.Kicks;
    // A logged base score is used only when it exists and is positive; otherwise the --base-score
    // value stays.
    if (logged.BaseScore && *logged.BaseScore > 0) {
        options.Game.CallBaseScore = *logged.BaseScore;
    }
    options.Deal.Wild = !logged.WildCards.empty();
    // When the log holds no wild cards, the --wild-count value is left as it was, but wild cards
    // are switched off.
    if (options.Deal.Wild) {
        options.Deal.WildCount = static_cast<int>(logged.WildCards.size());
    }
    return {};
}

}  // namespace

// Returns either the parsed options or the message of the first option that fails, checked in the
// order below.
std::variant<ServerOptions, std::string> ParseCommandLine(const QStringList &arguments,
                                                          QString *help) {
    QCommandLineParser parser;
    parser.setApplicationDescription("Tarnwick table server: tables of three seats with bots.");
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption port("port", "TCP port on 127.0.0.1 (0: any free port).", "port",
                                  "47100");
    const QCommandLineOption seed("seed", "Seed of the deals; the same seed deals the same cards.",
                                  "n");
    const QCommandLineOption stage("stage", "Landlord stage: call or points.", "call|points",
                                   "call");
    const QCommandLineOption wild("wild", "Wild cards on or off.", "on|off", "on");
    const QCommandLineOption wildCount("wild-count", "Number of wild cards, 1..4.", "n", "4");
    const QCommandLineOption turnTime("turn-time", "Seconds of a play turn, 2..99.", "s", "20");
    const QCommandLineOption idleLimit(
        "idle-limit",
        "Turns that may run out in a row before the client hides the table (0 = never).", "n", "0");
    const QCommandLineOption kicks("kicks", "Kicks on or off.", "on|off", "on");
    const QCommandLineOption baseScore("base-score", "Base score of a called landlord.", "n", "10");
    const QCommandLineOption botDelay("bot-delay", "Milliseconds a bot waits before it acts.", "ms",
                                      "800");
    const QCommandLineOption botFill(
        "bot-fill", "Milliseconds an empty seat waits before a bot takes it.", "ms", "2000");
    const QCommandLineOption firstPane(
        "first-pane", "Address of the first web pane (at most 100 characters).", "url", "");
    const QCommandLineOption secondPane(
        "second-pane", "Address of the second web pane (at most 50 characters).", "url", "");
    const QCommandLineOption secret(
        "secret", "Login key every login must carry (default: any key).", "key", "");
    const QCommandLineOption refuseLogin("refuse-login",
                                         "Fault: answer every login with result 2 or 7.", "2|7");
    const QCommandLineOption dropSeatAt("drop-seat-at",
                                        "Fault: drop the first person's connection at each of "
                                        "a comma-separated list of moments: login, seated, deal, "
                                        "call, bid, landlord, kick, play, turn, chat, queued, "
                                        "resume, sheet.",
                                        "moments");
    const QCommandLineOption botChat(
        "bot-chat", "A line the first bot to move in each game says to the table.", "text", "");
    const QCommandLineOption refuseReconnect("refuse-reconnect", "Fault: refuse every reconnect.");
    const QCommandLineOption malformedAt(
        "malformed-at",
        "Fault: send the first person a malformed packet at login, seated, deal, landlord, play, "
        "turn or sheet.",
        "moment");
    const QCommandLineOption database("database",
                                      "Account database file, or :memory: to keep none (default: " +
                                          QString::fromStdString(DefaultDatabasePath()) + ").",
                                      "path");
    const QCommandLineOption verbose(
        "verbose",
        "Also log each prompt to a person, each answer a person sends and each bot move.");
    const QCommandLineOption botLevel("bot-level", "How well the bots play.", "easy|normal|hard",
                                      "normal");
    const QCommandLineOption simulate(
        "simulate",
        "Play N bot-only games without sockets, print a summary line and each player's gold, "
        "and exit.",
        "N");
    const QCommandLineOption seatLevels(
        "seat-levels",
        "With --simulate: the levels of the three players, who move one seat on after every "
        "game (default: all three at --bot-level).",
        "level,level,level");
    const QCommandLineOption dealFrom(
        "deal-from",
        "Deal the first game as the game log dealt it, with its landlord stage, kicks, wild "
        "cards and base score, the first person in the logged seat.",
        "log");
    // The deal-from option is added on its own, so it comes first in the help text.
    parser.addOption(dealFrom);
    parser.addOptions({port,       seed,    stage,       wild,       wildCount,       turnTime,
                       idleLimit,  kicks,   baseScore,   botDelay,   botFill,         firstPane,
                       secondPane, secret,  refuseLogin, dropSeatAt, refuseReconnect, malformedAt,
                       database,   verbose, simulate,    botChat,    botLevel,        seatLevels});
    // The help text is filled in before parsing, so the caller has it even when parsing fails.
    if (help != nullptr) {
        *help = parser.helpText();
    }
    if (!parser.parse(arguments)) {
        return parser.errorText().toStdString();
    }
    // A help request returns before any value checks, so bad values beside --help are never
    // reported.
    if (parser.isSet(helpOption)) {
        ServerOptions options;
        options.ShowHelp = true;
        return options;
    }
    if (!parser.positionalArguments().isEmpty()) {
        return "unexpected argument: " + parser.positionalArguments().front().toStdString();
    }

    ServerOptions options;
    // Error messages name each option by its first name, as in "invalid value for --port: abc".
    auto bad = [](const QCommandLineOption &option, const QString &value) {
        return "invalid value for --" + option.names().front().toStdString() + ": " +
               value.toStdString();
    };
    if (auto value = Number(parser.value(port), 0, 65535)) {
        options.Port = static_cast<std::uint16_t>(*value);
    } else {
        return bad(port, parser.value(port));
    }
    // Without --seed, options.Seed keeps its default; an explicit seed may be any 32-bit unsigned
    // value.
    if (parser.isSet(seed)) {
        if (auto value = Number(parser.value(seed), 0, 0xFFFFFFFFll)) {
            options.Seed = static_cast<std::uint32_t>(*value);
        } else {
            return bad(seed, parser.value(seed));
        }
    }
    if (parser.value(stage) == "call") {
        options.Game.Stage = LandlordStage::Call;
    } else if (parser.value(stage) == "points") {
        options.Game.Stage = LandlordStage::Points;
    } else {
        return bad(stage, parser.value(stage));
    }
    if (auto value = OnOff(parser.value(wild))) {
        options.Deal.Wild = *value;
    } else {
        return bad(wild, parser.value(wild));
    }
    if (auto value = Number(parser.value(wildCount), 1, 4)) {
        options.Deal.WildCount = static_cast<int>(*value);
    } else {
        return bad(wildCount, parser.value(wildCount));
    }
    if (auto value = Number(parser.value(turnTime), 2, 99)) {
        options.Game.TurnTime = std::chrono::seconds(*value);
    } else {
        return bad(turnTime, parser.value(turnTime));
    }
    if (auto value = Number(parser.value(idleLimit), 0, 255)) {
        options.IdleLimit = static_cast<int>(*value);
    } else {
        return bad(idleLimit, parser.value(idleLimit));
    }
    if (auto value = OnOff(parser.value(kicks))) {
        options.Game.Kicks = *value;
    } else {
        return bad(kicks, parser.value(kicks));
    }
    if (auto value = Number(parser.value(baseScore), 1, 1000000)) {
        options.Game.CallBaseScore = *value;
    } else {
        return bad(baseScore, parser.value(baseScore));
    }
    if (auto value = Number(parser.value(botDelay), 0, 60000)) {
        options.BotDelay = std::chrono::milliseconds(*value);
    } else {
        return bad(botDelay, parser.value(botDelay));
    }
    if (auto value = Number(parser.value(botFill), 0, 3600000)) {
        options.BotFill = std::chrono::milliseconds(*value);
    } else {
        return bad(botFill, parser.value(botFill));
    }
    const QString first = parser.value(firstPane);
    // The lengths are counted in characters, which are equal to bytes here because only printable
    // ASCII passes.
    if (first.size() > 100 || !IsPrintableAscii(first)) {
        return "--first-pane takes at most 100 printable ASCII characters";
    }
    const QString second = parser.value(secondPane);
    if (second.size() > 50 || !IsPrintableAscii(second)) {
        return "--second-pane takes at most 50 printable ASCII characters";
    }
    options.FirstPane = first.toStdString();
    options.SecondPane = second.toStdString();
    const QString key = parser.value(secret);
    if (key.size() > 16 || !IsPrintableAscii(key)) {
        return "--secret takes at most 16 printable ASCII characters";  // the key field's width
    }
    options.Secret = key.toStdString();
    // The value is compared as text, so "02" or " 2" is refused.
    if (parser.isSet(refuseLogin)) {
        const QString value = parser.value(refuseLogin);
        if (value != "2" && value != "7") {
            return bad(refuseLogin, value);
        }
        options.RefuseLogin = value.toInt();
    }
    if (parser.isSet(dropSeatAt)) {
        auto moments = MomentsFromList(parser.value(dropSeatAt).toStdString());
        // A list that fails to parse and a list that names no moment are both refused.
        if (!moments || moments->Empty()) {
            return bad(dropSeatAt, parser.value(dropSeatAt));
        }
        options.DropSeatAt = *moments;
    }
    options.RefuseReconnect = parser.isSet(refuseReconnect);
    options.BotChat = parser.value(botChat).toStdString();
    if (parser.isSet(malformedAt)) {
        auto moment = MomentFromName(parser.value(malformedAt).toStdString());
        // Only these moments may take a malformed packet; any other moment name is refused.
        const bool hasMalformedPacket =
            moment &&
            (*moment == Moment::Login || *moment == Moment::Seated || *moment == Moment::Deal ||
             *moment == Moment::Landlord || *moment == Moment::Play || *moment == Moment::Turn ||
             *moment == Moment::Sheet);
        if (!hasMalformedPacket) {
            return bad(malformedAt, parser.value(malformedAt));
        }
        options.MalformedAt = *moment;
    }
    if (parser.isSet(database)) {
        // An empty value is most likely an unset shell variable; keeping the
        // accounts in memory then would lose them without a word.
        if (parser.value(database).isEmpty()) {
            return "--database takes a file path, or :memory: to keep the accounts in memory";
        }
        options.Database = parser.value(database).toStdString();
    }
    options.Verbose = parser.isSet(verbose);
    if (auto level = bot::ParseLevel(parser.value(botLevel).toStdString())) {
        options.BotLevel = *level;
    } else {
        return bad(botLevel, parser.value(botLevel));
    }
    if (parser.isSet(seatLevels)) {
        const QStringList names = parser.value(seatLevels).split(',');
        std::array<bot::Level, 3> levels{};
        // The count check is inside the loop, so "easy,hard" fails on its first name, and a list
        // of four fails before any level is stored.
        for (qsizetype k = 0; k < names.size(); ++k) {
            const auto level = bot::ParseLevel(names[k].toStdString());
            if (names.size() != 3 || !level) {
                return bad(seatLevels, parser.value(seatLevels));
            }
            levels[static_cast<std::size_t>(k)] = *level;
        }
        options.SeatLevels = levels;
    }
    if (parser.isSet(simulate)) {
        if (auto value = Number(parser.value(simulate), 1, 100000000)) {
            options.SimulateGames = static_cast<int>(*value);
        } else {
            return bad(simulate, parser.value(simulate));
        }
    }
    // Checked after both options are read, so their order on the command line does not matter.
    if (options.SeatLevels && options.SimulateGames == 0) {
        return "--seat-levels goes with --simulate";
    }
    // Handled last so the logged stage, kicks, base score and wild settings override the options
    // parsed above.
    if (parser.isSet(dealFrom)) {
        if (options.SimulateGames > 0) {
            return "--deal-from does not go with --simulate";
        }
        if (std::string error = DealFromLog(parser.value(dealFrom), options); !error.empty()) {
            return error;
        }
    }
    return options;
}

std::string DefaultDatabasePath() {
    // XDG_STATE_HOME is used only when it is an absolute path; when it is unset, empty or
    // relative, the home directory plus "/.local/state" is used.
    QString stateHome = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(stateHome)) {
        stateHome = QDir::homePath() + "/.local/state";
    }
    return (stateHome + "/tarnwick-server/accounts.sqlite").toStdString();
}

}  // namespace tw::server
