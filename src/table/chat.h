// Chat at the table: the input line and its rate limit, the lines that
// arrive (history, ticker, the chat button's blink) and the history window.
#pragma once

#include "net/protocol/chat_messages.h"
#include "platform/clock.h"

namespace tw {
class Client;
}

namespace tw::table {

// At most one line leaves by the Enter key in this time.
inline constexpr platform::Milliseconds kChatPause{800};
// Display width of the history, in columns.
inline constexpr int kHistoryWidth = 44;
// A player's line on the one-line ticker is cut to this many characters.
inline constexpr std::size_t kTickerLength = 45;
// The history is emptied by the next key in the input line once it holds
// more entries than this.
inline constexpr std::size_t kHistoryLimit = 100;
// Steps of the chat button's blink when another player speaks.
inline constexpr std::int16_t kBlinkSteps = 8;

// Wires the input line, the chat label and the history window.
void WireChat(Client &client);

// Every key typed into the input line: Enter sends it.
void Chat_KeyPress(Client &client, int keyAscii);
void TimerChat_Timer(Client &client);

// The send button (tool button 0): sends the input line, no rate limit.
void SendChatButton_Click(Client &client);
// The chat button (tool button 1) and the chat label: shows or hides the
// history window.
void ToggleTalk(Client &client);
// Alt then C on the table: shows the history window.
void ShowTalkByKey(Client &client);

// MsgType 19: a player's or the server's line.
void ShowChatLine(Client &client, const protocol::ChatLine &line);

// The chat channel's work: one step of the chat button's blink.
void ChatBlinkWork(Client &client);
// Empties the chat history: the table has closed.
void ResetTalkWindow(Client &client);

}  // namespace tw::table
