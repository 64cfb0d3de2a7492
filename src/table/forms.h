// The windows of the table client and every element they hold.
#pragma once

#include "platform/form.h"

namespace tw::table {

inline constexpr const char *kTableCaption = "qorvu";
inline constexpr const char *kLobbyCaption = "Brelholt";

struct Forms {
    platform::Form MainForm{"MainForm"};
    platform::Form Score{"Score"};  // game-end score sheet
    platform::Form Hero{"Hero"};    // records of the table
    platform::Form Talk{"Talk"};    // chat history
    platform::Form frmExit{"frmExit"};
    platform::Form frmOtherExit{"frmOtherExit"};
    platform::Form frmSelect{"frmSelect"};  // choice among readings of wild cards
    platform::Form ChuPai{"ChuPai"};
    platform::Form VosSet{"VosSet"};            // sound settings
    platform::Form Information{"Information"};  // player card

    Forms();
    Forms(const Forms &) = delete;
    Forms &operator=(const Forms &) = delete;
};

// Sets the lines of a two-line notice list to the one given text.
void ShowNotice(platform::Element &list, const std::string &text);

}  // namespace tw::table
