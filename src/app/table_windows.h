// The table client's Qt side: the platform services one Client runs on, and
// the windows that show its forms. The program builds them once; the
// whole-game tests build them the same way around a client of their own.
#pragma once

#include <QPixmap>
#include <QPointer>
#include <array>
#include <string>
#include <unordered_map>

#include "app/statistics_window.h"
#include "platform/qt/art/picture_art.h"
#include "platform/qt/form_view.h"
#include "platform/qt/local_window_messages.h"
#include "platform/qt/qt_clock.h"
#include "platform/qt/qt_desktop.h"
#include "platform/qt/qt_socket.h"
#include "platform/qt/qt_sound.h"
#include "platform/qt/qt_statistics_store.h"
#include "platform/qt/qt_web_panes.h"
#include "platform/services.h"
#include "table/layout.h"

namespace tw {
class Client;
}

namespace tw::app {

// The real services; ending the process stops every window listener first.
class QtServices {
public:
    QtServices();
    // The statistics window goes before the store it reads.
    ~QtServices();
    QtServices(const QtServices &) = delete;
    QtServices &operator=(const QtServices &) = delete;

    platform::Services For(std::string commandLine);

    platform::qt::QtClock clock;
    platform::qt::QtSocket socket;
    platform::qt::LocalWindowMessages windows;
    platform::qt::QtSound sound;
    platform::qt::QtDesktop desktop;
    // Stand in the table window once it exists (SetHost).
    platform::qt::QtWebPanes webPanes;
    // A finished game opens in a replay window of its own.
    platform::DiskGameLogFiles logFiles;
    // In the state folder, opened when first used.
    platform::qt::QtStatisticsStore statistics;
    // The statistics window while it is open.
    QPointer<StatisticsWindow> statisticsWindow;
};

// The table window and the dialogs that get a window of their own, zoomed to
// the screen, with the pictures drawn at the zoomed screen's resolution. The
// client must outlive them. They look at the model after every event the
// client handles, and after every input in any of them.
class TableWindows {
public:
    TableWindows(Client &client, double devicePixelRatio);
    ~TableWindows();
    TableWindows(const TableWindows &) = delete;
    TableWindows &operator=(const TableWindows &) = delete;

    // Every window looks at its form (FormView::Look).
    void Look();

    // The picture of an id as every window shows it: made once, on first
    // use, and shared by all of them.
    QPixmap Picture(int id);

private:
    Client &client_;
    table::ViewGeometry geometry_;
    platform::qt::art::PictureArt art_;
    std::unordered_map<int, QPixmap> pictures_;

public:
    platform::qt::FormView main;
    platform::qt::FormView exit;
    platform::qt::FormView notice;
    platform::qt::FormView score;
    platform::qt::FormView card;  // the player card
    platform::qt::FormView talk;
    platform::qt::FormView hero;
    platform::qt::FormView reading;
    platform::qt::FormView illegalPlay;
    platform::qt::FormView settings;

private:
    std::array<platform::qt::FormView *, 10> Views();
    platform::qt::PictureSource SharedPictures();
};

}  // namespace tw::app
