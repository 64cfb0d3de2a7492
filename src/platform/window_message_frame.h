// The bytes of one window message on its connection: a 16-byte frame of four
// little-endian unsigned 32-bit numbers (mode, message number, wParam,
// lParam), and for a send the receiver's 4-byte little-endian result.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/window_messages.h"

namespace tw::platform {

inline constexpr std::size_t kWindowFrameSize = 16;
inline constexpr std::size_t kWindowAnswerSize = 4;

enum class FrameMode : std::uint32_t { Post = 1, Send = 2 };

using WindowFrameBytes = std::array<std::uint8_t, kWindowFrameSize>;
using WindowAnswerBytes = std::array<std::uint8_t, kWindowAnswerSize>;

WindowFrameBytes EncodeWindowFrame(FrameMode mode, const WindowMessage &message);
WindowAnswerBytes EncodeWindowAnswer(std::uint32_t result);
std::uint32_t DecodeWindowAnswer(const WindowAnswerBytes &answer);

struct FrameReading {
    enum class Verdict {
        Incomplete,  // fewer than 16 bytes so far: wait for the rest
        Refused,     // not one of our senders: more than one frame, or no such mode
        Whole,       // Mode and Message hold the frame
    };
    Verdict Status = Verdict::Incomplete;
    FrameMode Mode = FrameMode::Post;
    WindowMessage Message;
};

// Judges everything a connection has brought so far. One frame per
// connection: bytes past the first 16 refuse the connection.
FrameReading ReadWindowFrame(std::span<const std::uint8_t> received);

}  // namespace tw::platform
