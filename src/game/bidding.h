// Points bidding (MsgType 4 from the server) and the bid buttons.
#pragma once

#include "net/protocol/bidding_messages.h"

namespace tw {
class Client;
}

namespace tw::game {

inline constexpr int kPassBid = 3;  // btnJiaofen(3); 0..2 bid 10, 20, 30

void HandleBidding(Client &client, const protocol::PointsBidding &bidding);

void btnJiaofen_Click(Client &client, int index);

void WireBidButtons(Client &client);

}  // namespace tw::game
