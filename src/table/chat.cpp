// Chat at the table.
#include "table/chat.h"

#include "client/client.h"

namespace tw::table {

void ChatBlinkWork(Client &client) {
    // Nothing blinks until chat lines arrive at the table.
    client.net.Channels[net::kChatBlink].Ticks = 0;
}

}  // namespace tw::table
