// The table client: builds the Qt services and one Client, then runs the
// event loop until the client ends itself.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <exception>
#include <string_view>

#include "app/help.h"
#include "app/replay_window.h"
#include "app/table_windows.h"
#include "client/client.h"
#include "net/command_line.h"
#include "net/lobby_link.h"
#include "net/startup.h"
#include "platform/text_codec.h"

int main(int argc, char *argv[]) try {
    if (tw::app::IsHelpRequest(argc, argv)) {
        std::fputs(tw::app::kHelpText, stdout);
        return 0;
    }
    const bool replay = argc >= 2 && std::string_view(argv[1]) == "--replay";
    if (replay && argc != 3) {
        std::fputs("Usage: tarnwick --replay FILE\n", stderr);
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("tarnwick");
    if (replay) {
        // A finished game from its log: no game hall, no server, no table.
        return tw::app::OpenReplayWindow(argv[2]) ? QApplication::exec() : 1;
    }

    tw::app::QtServices services;
    tw::Client client(services.For(tw::net::JoinArguments(argc, argv)));
    tw::app::TableWindows windows(client, app.devicePixelRatio());
    services.webPanes.SetHost(windows.main);
    client.records.Log.Folder = tw::records::GameLogFolder(services.desktop.StateFolder());
    client.records.Practice = qEnvironmentVariable("TARNWICK_PRACTICE") == QLatin1String("1");

    QTimer::singleShot(0, [&client, &services, &windows] {
        try {
            tw::net::MainForm_Form_Load(client);
        } catch (const std::exception &failure) {
            std::fprintf(stderr, "tarnwick: start-up failed: %s\n", failure.what());
            tw::net::RestoreLobby(client);
            services.desktop.Terminate(1);
        }
        windows.Look();
    });
    return QApplication::exec();
} catch (const tw::platform::GbkUnavailable &missing) {
    // No name, chat line or record could be read or written without GBK.
    std::fprintf(stderr, "tarnwick: %s\n", missing.what());
    return 1;
}
