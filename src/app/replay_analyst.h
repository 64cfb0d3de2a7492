// Weighs the local seat's moves of a replay on a thread of its own, one
// after another, and hands each analysis to the window's thread as it is
// done, so that the window answers while the bots think.
#pragma once

#include <QObject>
#include <functional>
#include <thread>
#include <vector>

#include "records/replay.h"
#include "records/replay_analysis.h"

namespace tw::app {

class ReplayAnalyst {
public:
    using Done = std::function<void(const records::MoveAnalysis &)>;
    // `done` runs on the receiver's thread for each decision, in order.
    // The receiver must outlive the analyst (own it).
    ReplayAnalyst(std::vector<records::LocalDecision> decisions, QObject *receiver, Done done);
    // Stops after the move being weighed and waits for the thread.
    ~ReplayAnalyst();
    ReplayAnalyst(const ReplayAnalyst &) = delete;
    ReplayAnalyst &operator=(const ReplayAnalyst &) = delete;

private:
    std::jthread thread_;
};

}  // namespace tw::app
