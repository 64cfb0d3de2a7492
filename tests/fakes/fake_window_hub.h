// An in-memory window-message hub: windows are registered by caption, posts
// wait for DeliverPosted(), sends are answered at once.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/window_messages.h"

namespace tw::fakes {

class FakeWindowHub final : public platform::WindowMessages {
public:
    struct Record {
        std::string To;
        platform::WindowMessage Message;
        bool Synchronous = false;
    };

    bool Exists(const std::string &caption) override;
    void Post(const std::string &caption, const platform::WindowMessage &message) override;
    std::optional<std::uint32_t> Send(const std::string &caption,
                                      const platform::WindowMessage &message) override;
    bool Listen(const std::string &caption, platform::WindowProcedure procedure) override;
    void StopListening(const std::string &caption) override;

    // A window that only records what it receives (the game hall in tests).
    void AddRecordingWindow(const std::string &caption);
    void RemoveWindow(const std::string &caption) { StopListening(caption); }
    // Hands every waiting post to its window, in order.
    void DeliverPosted();
    // Every message sent or posted to a window, in order, delivered or not.
    const std::vector<Record> &Log() const { return log_; }
    // Message numbers posted to a caption.
    std::vector<std::uint32_t> PostedTo(const std::string &caption) const;
    void ClearLog() { log_.clear(); }

private:
    std::map<std::string, platform::WindowProcedure> windows_;
    std::vector<Record> pending_;
    std::vector<Record> log_;
};

}  // namespace tw::fakes
