// The game hall: parses its options, claims the caption "Brelholt" and shows
// its window; with --seat it starts the table at once.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <string_view>

#include "lobby/lobby_options.h"
#include "lobby/lobby_window.h"
#include "platform/qt/local_window_messages.h"

namespace {

void PrintLine(std::FILE *stream, const QString &text) {
    std::fprintf(stream, "%s\n", text.toUtf8().constData());
    std::fflush(stream);
}

// Help needs no screen, so it is answered before the window system is opened.
bool WantsHelp(int argc, char *argv[]) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h" || argument == "-?") {
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char *argv[]) {
    if (WantsHelp(argc, argv)) {
        QCoreApplication core(argc, argv);
        const tw::lobby::ParsedOptions parsed = tw::lobby::ParseLobbyOptions(
            {QCoreApplication::arguments().constFirst(), QStringLiteral("--help")}, QString());
        std::fputs(parsed.HelpText.toUtf8().constData(), stdout);
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tarnwick-lobby"));

    const tw::lobby::ParsedOptions parsed =
        tw::lobby::ParseLobbyOptions(QApplication::arguments(), QApplication::applicationDirPath() +
                                                                    QStringLiteral("/tarnwick"));
    if (!parsed.Error.isEmpty()) {
        PrintLine(stderr, QStringLiteral("tarnwick-lobby: ") + parsed.Error);
        return 2;
    }

    tw::platform::qt::LocalWindowMessages messages;
    tw::lobby::LobbyWindow window(messages, tw::lobby::StartDetached, parsed.Options.ClientPath,
                                  parsed.Options.Fields);
    window.SetLogSink([](const QString &line) { PrintLine(stdout, line); });
    if (!window.StartListening()) {
        if (messages.Exists(tw::lobby::kLobbyCaption)) {
            PrintLine(stderr, QStringLiteral("tarnwick-lobby: another game hall is already open "
                                             "(a window captioned \"%1\" is listening); only one "
                                             "may run per user and runtime folder")
                                  .arg(QLatin1String(tw::lobby::kLobbyCaption)));
        } else {
            PrintLine(stderr, QStringLiteral("tarnwick-lobby: cannot listen for window messages "
                                             "as \"%1\"")
                                  .arg(QLatin1String(tw::lobby::kLobbyCaption)));
        }
        return 1;
    }
    window.resize(520, 720);
    window.show();

    if (parsed.Options.SeatAtStart) {
        // After the event loop starts: the table restores this window as soon as it runs.
        QTimer::singleShot(0, &window, [&window] {
            if (!window.Seat()) {
                PrintLine(stderr, QStringLiteral("tarnwick-lobby: not seated: ") + window.Status());
            }
        });
    }
    return QApplication::exec();
}
