// The client in the test's own process on the real Qt services, as the
// program builds it, seated at a table server of the test's own; the test's
// process stands in for the game hall that started it.
#pragma once

#include <QApplication>
#include <QDir>
#include <QString>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/table_windows.h"
#include "client/client.h"
#include "net/startup.h"
#include "qt_test_support.h"
#include "server_run.h"
#include "table/forms.h"

namespace tw::testing {

// Gives the next client runtime (window messages, instance lock) and state
// (records) folders of its own under `folder`.
inline bool UseClientFolders(const QString &folder) {
    if (!QDir().mkpath(folder + "/state")) {
        return false;
    }
    qputenv("XDG_RUNTIME_DIR", folder.toUtf8());
    qputenv("XDG_STATE_HOME", (folder + "/state").toUtf8());
    return true;
}

// Runs the event loop until the server says where it listens.
inline bool AwaitListening(ServerRun &server, std::chrono::milliseconds guard) {
    RunUntil(
        [&] {
            server.Read();
            return server.Port() || server.Ended();
        },
        guard);
    return server.Port().has_value();
}

struct InProcessClient {
    InProcessClient(const char *loginId, int port)
        : client(services.For(
              QString("%1$$127.0.0.1$%2$Room$0$$0$$$").arg(loginId).arg(port).toStdString())),
          windows(client, qApp->devicePixelRatio()) {}

    // Listens as the game hall, makes a client that ends the process a
    // failure of `suite` (it would otherwise end the test seemingly passed)
    // and loads the table, which connects to the server.
    bool Start(const char *suite) {
        if (!services.windows.Listen(table::kLobbyCaption,
                                     [](const platform::WindowMessage &) { return 0u; })) {
            return false;
        }
        services.desktop.AddCleanup([suite] {
            std::fprintf(stderr, "%s: the client ended the process\n", suite);
            std::_Exit(3);
        });
        net::MainForm_Form_Load(client);
        return true;
    }

    app::QtServices services;
    Client client;
    app::TableWindows windows;
};

}  // namespace tw::testing
