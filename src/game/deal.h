// The deal that opens a game (MsgType 1).
#pragma once

#include "net/protocol/deal_messages.h"

namespace tw {
class Client;
}

namespace tw::game {

void HandleDeal(Client &client, const protocol::Deal &deal);

}  // namespace tw::game
