// The virtual clock.
#include "fake_clock.h"

#include <algorithm>

namespace tw::fakes {

// Each timer handle shares its Entry with the clock's list. The handle writes its settings into
// the entry, and the clock reads deadlines from it.
class FakeClock::VirtualTimer final : public platform::Timer {
public:
    VirtualTimer(FakeClock &clock, std::shared_ptr<Entry> entry)
        : clock_(clock), entry_(std::move(entry)) {}
    // The entry is only marked dead here. Advance erases dead entries after a tick, and until then
    // NextDue and EnabledTimers skip them.
    ~VirtualTimer() override { entry_->Alive = false; }

    void SetInterval(Milliseconds interval) override {
        entry_->Interval = interval;
        if (interval.count() <= 0) {
            entry_->Enabled = false;
        }
        Restart();
    }
    void SetEnabled(bool enabled) override {
        // A timer with a zero or negative interval stays disabled whatever is asked, until a
        // positive interval is set.
        entry_->Enabled = enabled && entry_->Interval.count() > 0;
        Restart();
    }
    bool Enabled() const override { return entry_->Enabled; }
    Milliseconds Interval() const override { return entry_->Interval; }

private:
    // Every change of setting, disabling included, restarts the countdown from the current virtual
    // time.
    void Restart() { entry_->Deadline = clock_.now_ + entry_->Interval; }

    FakeClock &clock_;
    std::shared_ptr<Entry> entry_;
};

FakeClock::~FakeClock() = default;

std::unique_ptr<platform::Timer> FakeClock::CreateTimer(Milliseconds interval,
                                                        std::function<void()> onTick) {
    auto entry = std::make_shared<Entry>();
    entry->Serial = nextSerial_++;
    entry->Interval = interval;
    entry->OnTick = std::move(onTick);
    entries_.push_back(entry);
    return std::make_unique<VirtualTimer>(*this, std::move(entry));
}

// Picks the earliest enabled deadline that is not past limit; equal deadlines go in creation order
// by Serial.
FakeClock::Entry *FakeClock::NextDue(Milliseconds limit) {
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

// Example: a 50 ms timer armed at time 0, then Advance(120), fires at 50 and at 100. The clock
// then rests at 120 with the next deadline at 150.
void FakeClock::Advance(Milliseconds span) {
    const Milliseconds end = now_ + span;
    while (Entry *due = NextDue(end)) {
        now_ = due->Deadline;
        // Re-arm before the callback so that the callback may re-time it.
        due->Deadline = now_ + due->Interval;
        // Keep the entry alive even if the callback destroys its timer.
        std::function<void()> onTick = due->OnTick;
        onTick();
        // Timers destroyed during the callback are erased here, after the tick.
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                      [](const auto &e) { return !e->Alive; }),
                       entries_.end());
    }
    now_ = end;
}

// Counts the timers that could still fire, leaving out handles already destroyed but not yet
// erased.
int FakeClock::EnabledTimers() const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [](const auto &e) { return e->Alive && e->Enabled; }));
}

}  // namespace tw::fakes
