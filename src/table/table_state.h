// The table window's own remembered data.
#pragma once

#include <string>

namespace tw::table {

inline constexpr double kLargeScale = 1.0;
inline constexpr double kSmallScale = 0.78125;

struct TableState {
    // Design units of the 1024 x 768 table times this give pixels.
    double TableScale = kLargeScale;
    // The game portal named in the welcome line and hosting the info page.
    std::string PortalHost = "www.brelholt.cn";
    // The text the next chat Packet carries.
    std::string PendingChatText;
};

}  // namespace tw::table
