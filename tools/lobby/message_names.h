// Readable names of the window messages between the game hall and the table.
#pragma once

#include <QString>
#include <cstdint>

#include "platform/window_messages.h"

namespace tw::lobby {

// The requests the game hall posts to the table window.
inline constexpr std::uint32_t kAskConnect = 22;
inline constexpr std::uint32_t kAskLeave = 771;
inline constexpr std::uint32_t kAskLeaveNow = 1024;
inline constexpr std::uint32_t kAskStatus = 1125;

// A message the table posted or sent to the game hall, e.g. "771 已连上服务器 / 登录成功".
QString DescribeReceived(const platform::WindowMessage &message);

// A request the game hall posts to the table, e.g. "22 连接（重新连接）".
QString DescribeRequest(std::uint32_t number);

}  // namespace tw::lobby
