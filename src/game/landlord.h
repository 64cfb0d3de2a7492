// The call-landlord stage (MsgType 3 from the server), the call buttons, and
// what both ways of choosing the landlord end with: the landlord marker, the
// bottom cards turned over into the landlord's hand, the wild cards shown.
#pragma once

#include <array>

#include "net/protocol/bidding_messages.h"

namespace tw {
class Client;
}

namespace tw::game {

// CDjiaodizhu(index).
inline constexpr int kCallButton = 0;
inline constexpr int kPassCall = 1;

// Call-button pictures, loaded at layout and again by a prompt that asks.
inline constexpr int kCallPicture = 368;
inline constexpr int kGiveUpPicture = 370;

void HandleCallStage(Client &client, const protocol::CallStage &stage);

// The call buttons; the turn clock passes with index 1 when it runs out.
void CDjiaodizhu_Click(Client &client, int index);

// The base score and a multiplier of 1 shown once the landlord is known.
void ShowStakes(Client &client);
void AnnounceLandlord(Client &client, int viewPos);
// Once per game: the bottom cards face up, and into the landlord's hand.
void AddBottomCards(Client &client, int viewPos,
                    const std::array<protocol::WireCard, protocol::kBottomCards> &cards);
void ShowWildCards(Client &client);

void WireCallButtons(Client &client);

}  // namespace tw::game
