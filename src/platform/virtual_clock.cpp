// The virtual clock.
#include "platform/virtual_clock.h"

#include <algorithm>

namespace tw::platform {

// The handle given to callers shares its Entry with the clock's list. Destroying it only marks the
// entry dead, and the entry leaves entries_ at the end of the next Fire, so the list never shrinks
// while NextDue scans it.
class VirtualClock::VirtualTimer final : public Timer {
public:
    VirtualTimer(VirtualClock &clock, std::shared_ptr<Entry> entry)
        : clock_(clock), entry_(std::move(entry)) {}
    ~VirtualTimer() override { entry_->Alive = false; }

    // A zero or negative interval also disables the timer. Either way the deadline restarts from
    // now: an interval of 500 at now 1200 gives a deadline of 1700.
    void SetInterval(Milliseconds interval) override {
        entry_->Interval = interval;
        if (interval.count() <= 0) {
            entry_->Enabled = false;
        }
        Restart();
    }
    // Enabling a timer that has no positive interval leaves it disabled. Disabling it restarts the
    // deadline too.
    void SetEnabled(bool enabled) override {
        entry_->Enabled = enabled && entry_->Interval.count() > 0;
        Restart();
    }
    bool Enabled() const override { return entry_->Enabled; }
    Milliseconds Interval() const override { return entry_->Interval; }

private:
    void Restart() { entry_->Deadline = clock_.now_ + entry_->Interval; }

    VirtualClock &clock_;
    std::shared_ptr<Entry> entry_;
};

VirtualClock::~VirtualClock() = default;

// A new timer starts disabled, with a deadline of 0, whatever its interval. It needs SetEnabled or
// SetInterval to arm it. The serial breaks ties between equal deadlines in creation order.
std::unique_ptr<Timer> VirtualClock::CreateTimer(Milliseconds interval,
                                                 std::function<void()> onTick) {
    auto entry = std::make_shared<Entry>();
    entry->Serial = nextSerial_++;
    entry->Interval = interval;
    entry->OnTick = std::move(onTick);
    entries_.push_back(entry);
    return std::make_unique<VirtualTimer>(*this, std::move(entry));
}

// Counts from midnight and wraps every 24 hours. For example, 3,725,000 ms is 3725 s, which gives
// 1:02:05.
TimeOfDay VirtualClock::LocalTime() const {
    const long seconds = static_cast<long>(now_.count() / 1000);
    return {static_cast<int>(seconds / 3600 % 24), static_cast<int>(seconds / 60 % 60),
            static_cast<int>(seconds % 60)};
}

// Finds the live, enabled entry with the earliest deadline at or before limit, taking the lower
// serial on a tie. Returns null when none qualifies.
VirtualClock::Entry *VirtualClock::NextDue(Milliseconds limit) {
    Entry *best = nullptr;
    for (auto &entry : entries_) {
        if (!entry->Alive || !entry->Enabled || entry->Deadline > limit) {
            continue;
        }
        if (best == nullptr || entry->Deadline < best->Deadline ||
            (entry->Deadline == best->Deadline && entry->Serial < best->Serial)) {
            best = entry.get();
        }
    }
    return best;
}

void VirtualClock::Fire(Entry &due) {
    // Time never moves back, even when the deadline already lies behind now.
    now_ = std::max(now_, due.Deadline);
    // Re-arm before the callback so that the callback may re-time it.
    due.Deadline = now_ + due.Interval;
    // Keep the callback alive even if it destroys its timer.
    const std::function<void()> onTick = due.OnTick;
    onTick();
    // The callback may have destroyed timers, including this one, so due may no longer exist after
    // this erase and is not touched again.
    std::erase_if(entries_, [](const auto &e) { return !e->Alive; });
}

// With an interval of 100, a deadline of 100 and a span of 350, the timer fires at 100, 200 and
// 300, and now then ends at 350. A timer re-armed inside the span fires again within the same
// call.
void VirtualClock::Advance(Milliseconds span) {
    const Milliseconds end = now_ + span;
    while (Entry *due = NextDue(end)) {
        Fire(*due);
    }
    now_ = end;
}

bool VirtualClock::RunNext() {
    Entry *due = NextDue(Milliseconds::max());
    if (due == nullptr) {
        return false;
    }
    Fire(*due);
    return true;
}

int VirtualClock::EnabledTimers() const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [](const auto &e) { return e->Alive && e->Enabled; }));
}

}  // namespace tw::platform
