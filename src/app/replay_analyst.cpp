// The replay's analysis thread.
#include "app/replay_analyst.h"

#include <utility>

namespace tw::app {

ReplayAnalyst::ReplayAnalyst(std::vector<records::LocalDecision> decisions, QObject *receiver,
                             Done done)
    : thread_([decisions = std::move(decisions), receiver,
               done = std::move(done)](const std::stop_token &stop) {
          for (const records::LocalDecision &decision : decisions) {
              if (stop.stop_requested()) {
                  return;
              }
              // Runs on the receiver's thread; Qt drops it if the receiver
              // is gone by then.
              QMetaObject::invokeMethod(
                  receiver,
                  [done, analysis = records::AnalyseDecision(decision)] { done(analysis); },
                  Qt::QueuedConnection);
          }
      }) {}

ReplayAnalyst::~ReplayAnalyst() {
    thread_.request_stop();
}

}  // namespace tw::app
