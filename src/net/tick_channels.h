// The ten tick channels advanced by every 50 ms heartbeat.
#pragma once

#include <array>
#include <cstdint>

namespace tw::net {

enum Channel : int {
    kSendDrain = 0,
    kReceiveDrain = 1,
    kLoginSend = 2,
    kChatBlink = 3,
    kLinkWatch = 5,
    kTurnClock = 6,
    kStartClock = 7,
    kBubbleTimer = 9,
};

struct TickChannel {
    bool Armed = false;
    std::int16_t Ticks = 0;
};

using TickChannels = std::array<TickChannel, 10>;

// Ticks a channel waits before its work runs.
constexpr std::int16_t Threshold(int channel) {
    switch (channel) {
        case kSendDrain:
            return 1;
        case kReceiveDrain:
            return 2;
        case kLoginSend:
            return 4;  // 200 ms after the connect starts
        case kChatBlink:
            return 8;
        case kLinkWatch:
            return 1;
        case kTurnClock:
            return 20;  // one second
        case kStartClock:
            return 20;
        case kBubbleTimer:
            return 40;
        default:
            return 0;
    }
}

// The order in which a tick runs the channels.
inline constexpr std::array<int, 8> kChannelOrder = {kSendDrain, kReceiveDrain, kLoginSend,
                                                     kChatBlink, kTurnClock,    kStartClock,
                                                     kLinkWatch, kBubbleTimer};

inline void Arm(TickChannel &channel) {
    channel.Armed = true;
    channel.Ticks = 0;
}

inline void Disarm(TickChannel &channel) {
    channel.Armed = false;
}

}  // namespace tw::net
