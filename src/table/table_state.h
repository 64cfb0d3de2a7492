// The table window's own remembered data.
#pragma once

#include <cstdint>
#include <string>

#include "platform/desktop.h"
#include "table/buttons_state.h"
#include "table/picture_tables.h"

namespace tw::table {

inline constexpr double kLargeScale = 1.0;
inline constexpr double kSmallScale = 0.78125;

struct TableState {
    // Design units of the 1024 x 768 table times this give pixels.
    double TableScale = kLargeScale;
    // Screen pixels per pixel of the table window: the view enlarges the
    // window uniformly by this much to fill today's larger screens.
    double Zoom = 1.0;
    // The screen in the table window's pixels (the real screen over Zoom).
    platform::ScreenSize LogicalScreen;
    // Resource ids by role, filled at start-up for the layout scale.
    PictureTables Pictures;
    // The game portal named in the welcome line and hosting the info page.
    std::string PortalHost = "www.brelholt.cn";
    // Hover looks, the Alt-then-C chord and the window state before hiding.
    ButtonsState Buttons;
    // A web pane whose navigation failed stays hidden for the rest of the
    // run, its picture in view.
    bool WebBrowser1Failed = false;
    bool WebBrowser2Failed = false;
    // The pages the two web panes show, as the login result names them.
    std::string FirstWebAddress;
    std::string SecondWebAddress;
    // The table is laid with the blue felt instead of the green one.
    bool TableBlue = false;
    // The text the next chat Packet carries.
    std::string PendingChatText;
    // The next chat line may go out by Enter; TimerChat sets it again.
    bool ChatReady = true;
    // Steps left of the chat button's blink; 0 while it does not blink.
    std::int16_t ChatBlinkCount = 0;
    // Alt then C in the chat history closes it: the two keys seen so far.
    bool TalkAltSeen = false;
    bool TalkCSeen = false;
};

}  // namespace tw::table
