// Messages between top-level windows of different programs, found by caption.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tw::platform {

inline constexpr std::uint32_t kSysCommand = 274;  // WM_SYSCOMMAND
inline constexpr std::uint32_t kCommandRestore = 61728;
inline constexpr std::uint32_t kCommandMinimise = 61472;

struct WindowMessage {
    std::uint32_t Number = 0;
    std::uint32_t WParam = 0;
    std::uint32_t LParam = 0;
};

using WindowProcedure = std::function<std::uint32_t(const WindowMessage &)>;

class WindowMessages {
public:
    virtual ~WindowMessages() = default;
    // True when a window with this caption is listening.
    virtual bool Exists(const std::string &caption) = 0;
    // Asynchronous: no answer; nothing happens when the window is missing.
    virtual void Post(const std::string &caption, const WindowMessage &message) = 0;
    // Synchronous: the receiver's result, or nothing when the window is missing.
    virtual std::optional<std::uint32_t> Send(const std::string &caption,
                                              const WindowMessage &message) = 0;
    // Makes this process's window with this caption receive messages.
    // Returns false when the caption could not be claimed.
    virtual bool Listen(const std::string &caption, WindowProcedure procedure) = 0;
    virtual void StopListening(const std::string &caption) = 0;
};

}  // namespace tw::platform
