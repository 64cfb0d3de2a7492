// The in-memory window-message hub.
#include "fake_window_hub.h"

namespace tw::fakes {

bool FakeWindowHub::Exists(const std::string &caption) {
    return windows_.count(caption) != 0;
}

// Every post is logged, but it is queued only if a window has that caption at this moment.
void FakeWindowHub::Post(const std::string &caption, const platform::WindowMessage &message) {
    log_.push_back({caption, message, false});
    if (Exists(caption)) {
        pending_.push_back({caption, message, false});
    }
}

std::optional<std::uint32_t> FakeWindowHub::Send(const std::string &caption,
                                                 const platform::WindowMessage &message) {
    // Sends are logged and answered at once by the window's procedure. When no window has the
    // caption, the answer is nullopt.
    log_.push_back({caption, message, true});
    auto found = windows_.find(caption);
    if (found == windows_.end()) {
        return std::nullopt;
    }
    return found->second(message);
}

bool FakeWindowHub::Listen(const std::string &caption, platform::WindowProcedure procedure) {
    // A caption that is already taken is refused, and its first procedure stays in place.
    if (Exists(caption)) {
        return false;
    }
    windows_[caption] = std::move(procedure);
    return true;
}

void FakeWindowHub::StopListening(const std::string &caption) {
    windows_.erase(caption);
}

void FakeWindowHub::AddRecordingWindow(const std::string &caption) {
    // Answers zero to every message; the hub's log keeps what it was sent.
    windows_[caption] = [](const platform::WindowMessage &) { return 0u; };
}

void FakeWindowHub::DeliverPosted() {
    std::vector<Record> batch;
    // The queue is taken first, so posts made during delivery wait for the next call. A window
    // removed since a post gets nothing.
    batch.swap(pending_);
    for (const Record &record : batch) {
        auto found = windows_.find(record.To);
        if (found != windows_.end()) {
            found->second(record.Message);
        }
    }
}

std::vector<std::uint32_t> FakeWindowHub::PostedTo(const std::string &caption) const {
    std::vector<std::uint32_t> numbers;
    for (const Record &record : log_) {
        // Sends are left out.
        if (record.To == caption && !record.Synchronous) {
            numbers.push_back(record.Message.Number);
        }
    }
    return numbers;
}

}  // namespace tw::fakes
