// The table client: builds the Qt services and one Client, then runs the
// event loop until the client ends itself.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <exception>

#include "app/help.h"
#include "app/table_windows.h"
#include "client/client.h"
#include "net/command_line.h"
#include "net/lobby_link.h"
#include "net/startup.h"

int main(int argc, char *argv[]) {
    if (tw::app::IsHelpRequest(argc, argv)) {
        std::fputs(tw::app::kHelpText, stdout);
        return 0;
    }
    // The web panes' engine shares OpenGL contexts with the windows.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName("tarnwick");

    tw::app::QtServices services;
    tw::Client client(services.For(tw::net::JoinArguments(argc, argv)));
    tw::app::TableWindows windows(client, app.devicePixelRatio());
    services.webPanes.SetHost(windows.main);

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
}
