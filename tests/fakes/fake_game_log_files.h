// The game logs' files: the disk code on a test's own folder, with the
// replays asked for recorded instead of opened.
#pragma once

#include <string>
#include <vector>

#include "platform/game_log_files.h"

namespace tw::fakes {

class FakeGameLogFiles final : public platform::DiskGameLogFiles {
public:
    bool CanReplay() const override { return replayable; }
    void OpenReplay(const std::string &path) override { replays.push_back(path); }

    // Whether the program could open a replay window.
    bool replayable = false;
    std::vector<std::string> replays;
};

}  // namespace tw::fakes
