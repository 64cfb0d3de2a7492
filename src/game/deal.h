// The deal that opens a game (MsgType 1).
#pragma once

namespace tw {
class Client;
}

namespace tw::game {

void HandleDeal(Client &client);

}  // namespace tw::game
