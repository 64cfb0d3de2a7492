// Kicks: the doubling offers and answers once the landlord is known
// (MsgType 2 both ways) and the kick buttons.
#pragma once

#include "net/protocol/kick_messages.h"

namespace tw {
class Client;
}

namespace tw::game {

// CDOpration(index).
inline constexpr int kMakeKick = 0;
inline constexpr int kDeclineKick = 1;

void HandleKick(Client &client, const protocol::KickReport &report);

// The kick buttons; the turn clock declines with index 1 when it runs out.
void CDOpration_Click(Client &client, int index);

void WireKickButtons(Client &client);

}  // namespace tw::game
