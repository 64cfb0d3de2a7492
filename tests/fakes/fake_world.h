// Every outside service a client needs, faked, in one place: a test fixture
// derives from it and builds its client on Services().
#pragma once

#include <string>

#include "fake_clock.h"
#include "fake_desktop.h"
#include "fake_game_log_files.h"
#include "fake_socket.h"
#include "fake_statistics_store.h"
#include "fake_web_panes.h"
#include "fake_window_hub.h"
#include "platform/services.h"

namespace tw::fakes {

struct FakeWorld {
    platform::Services Services(std::string commandLine = {}) {
        return {clock,    socket,     hub,
                sound,    desktop,    webPanes,
                logFiles, statistics, std::move(commandLine)};
    }

    FakeClock clock;
    FakeSocket socket;
    FakeWindowHub hub;
    FakeSoundDevice sound;
    FakeDesktop desktop;
    FakeWebPanes webPanes;
    FakeGameLogFiles logFiles;
    FakeStatisticsStore statistics;
};

}  // namespace tw::fakes
