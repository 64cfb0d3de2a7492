// The tick channels advanced by every 50 ms heartbeat: each counts ticks
// while armed and runs its work once the count reaches its threshold (the
// table of channels is the pump's).
#pragma once

#include <array>
#include <cstdint>

namespace tw::net {

// In the order a tick runs them.
enum Channel : int {
    kSendDrain,
    kReceiveDrain,
    kLoginSend,
    kChatBlink,
    kTurnClock,
    kStartClock,
    kLinkWatch,
    kBubbleTimer,
    kChannelCount,
};

struct TickChannel {
    bool Armed = false;
    std::int16_t Ticks = 0;
};

using TickChannels = std::array<TickChannel, kChannelCount>;

inline void Arm(TickChannel &channel) {
    channel.Armed = true;
    channel.Ticks = 0;
}

inline void Disarm(TickChannel &channel) {
    channel.Armed = false;
}

// Stops every channel; the link watch counts afresh once armed again.
inline void DisarmAll(TickChannels &channels) {
    for (TickChannel &channel : channels) {
        Disarm(channel);
    }
    channels[kLinkWatch].Ticks = 0;
}

}  // namespace tw::net
