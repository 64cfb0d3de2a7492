// The seats of the table: who sits where, who is ready, who has left.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "net/protocol/seat_messages.h"
#include "platform/clock.h"

namespace tw {
class Client;
}

namespace tw::net {

// How long an end-of-table notice holds the table still before it goes on.
inline constexpr platform::Milliseconds kNoticePause{2000};

// The ready mark's tier by gold: 0, 1 from 20000, 2 from 60000.
int ReadyTier(double gold);
// The face picture index (0..19) of an avatar code; `tier` stands in for
// codes of an unexpected length.
int FaceIndexOf(const std::string &avatarCode, int tier);

void HandleSeatTaken(Client &client, const protocol::SeatTaken &message);      // MsgType 20
void HandleReadyReport(Client &client, const protocol::ReadyReport &message);  // MsgType 23
void HandleSeatLeft(Client &client, const protocol::SeatLeft &message);        // MsgType 21
void HandleSeatQuit(Client &client, const protocol::SeatQuit &message);        // MsgType 16
void HandleRemoved(Client &client, const protocol::Removed &message);          // MsgType 22

// Queues the Packet that says the local player is ready for the next game.
void SendReady(Client &client);
// Empties the profile of a seat (the title and voice codes stay).
void VacatePlayer(Client &client, int viewPos);
// Shows the end-of-table notice centred over the table, on top.
void PlaceOtherExit(Client &client, const std::string &text);

// Holds the table still (no tick, no Packet) for the notice pause, then runs
// `then` and goes on with the interrupted tick.
void PauseThen(Client &client, std::function<void()> then);

}  // namespace tw::net
