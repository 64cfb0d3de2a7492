// Chat at the table: the blinking chat button.
#pragma once

namespace tw {
class Client;
}

namespace tw::table {

// The chat channel's work: the chat button blinks while unread lines wait.
void ChatBlinkWork(Client &client);

}  // namespace tw::table
