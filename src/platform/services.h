// The outside services one client runs on: Qt adapters in the program,
// fakes in the tests.
#pragma once

#include <string>

#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/game_log_files.h"
#include "platform/socket.h"
#include "platform/sound_device.h"
#include "platform/statistics_store.h"
#include "platform/web_panes.h"
#include "platform/window_messages.h"

namespace tw::platform {

struct Services {
    Clock &clock;
    Socket &socket;
    WindowMessages &windows;
    SoundDevice &sound;
    Desktop &desktop;
    WebPanes &webPanes;
    GameLogFiles &logFiles;
    StatisticsStore &statistics;
    // The command line as the game hall passed it, arguments joined by spaces.
    std::string commandLine;
};

}  // namespace tw::platform
