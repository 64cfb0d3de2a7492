// Window-message frames and answers.
#include "platform/window_message_frame.h"

namespace tw::platform {
namespace {

// Lowest byte first: 0x01020304 is written as 04 03 02 01.
void PutLittleEndian(std::uint8_t *out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

std::uint32_t GetLittleEndian(const std::uint8_t *in) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        value |= static_cast<std::uint32_t>(in[i]) << (8 * i);
    }
    return value;
}

}  // namespace

// Mode at offset 0, then the message number, wParam and lParam at 4, 8 and 12. The array is
// zero-filled first.
WindowFrameBytes EncodeWindowFrame(FrameMode mode, const WindowMessage &message) {
    WindowFrameBytes frame{};
    PutLittleEndian(frame.data(), static_cast<std::uint32_t>(mode));
    PutLittleEndian(frame.data() + 4, message.Number);
    PutLittleEndian(frame.data() + 8, message.WParam);
    PutLittleEndian(frame.data() + 12, message.LParam);
    return frame;
}

WindowAnswerBytes EncodeWindowAnswer(std::uint32_t result) {
    WindowAnswerBytes answer{};
    PutLittleEndian(answer.data(), result);
    return answer;
}

std::uint32_t DecodeWindowAnswer(const WindowAnswerBytes &answer) {
    return GetLittleEndian(answer.data());
}

// Fewer than 16 bytes keep the default Incomplete. From here on Status is set to Refused before
// each early return, so a frame longer than 16 bytes, or one with a mode other than 1 or 2, comes
// back Refused.
FrameReading ReadWindowFrame(std::span<const std::uint8_t> received) {
    FrameReading reading;
    if (received.size() < kWindowFrameSize) {
        return reading;
    }
    reading.Status = FrameReading::Verdict::Refused;
    if (received.size() > kWindowFrameSize) {
        return reading;
    }
    // The raw number is compared with both modes before it is cast, so no other value ever becomes
    // a FrameMode.
    const std::uint32_t mode = GetLittleEndian(received.data());
    if (mode != static_cast<std::uint32_t>(FrameMode::Post) &&
        mode != static_cast<std::uint32_t>(FrameMode::Send)) {
        return reading;
    }
    reading.Status = FrameReading::Verdict::Whole;
    reading.Mode = static_cast<FrameMode>(mode);
    reading.Message = {GetLittleEndian(received.data() + 4), GetLittleEndian(received.data() + 8),
                       GetLittleEndian(received.data() + 12)};
    return reading;
}

}  // namespace tw::platform
