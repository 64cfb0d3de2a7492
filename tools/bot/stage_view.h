// Requests of the landlord stage: a call, a bid or a kick, with the answers before it.
#pragma once

#include "cards/bot/bot.h"
#include "json_fields.h"
#include "request.h"

namespace tw::botprogram {

struct StageRequest {
    GameFields Game;
    bot::SeatView View;  // in the library's seats
    int KickLevel = 0;   // a kick request: the level offered, 1..4
};

// "seat", "hand" (17 cards), "first" (the seat asked first, default 0) and "calls": the
// answers so far from the first seat on, each false (a call would have ended the stage).
StageRequest ReadCallRequest(const JsonFields &fields);

// As a call, with "bids": the bids so far from the first seat on, 0 a pass, each above every
// bid before it, none of 30 (30 ends the bidding).
StageRequest ReadBidRequest(const JsonFields &fields);

// "seat", "landlord", "hand" (20 cards for the landlord, else 17), "bottom", "kick" (the level
// offered) and "kicks": the answers to the offers before it, true for a kick. The offers go as
// the table server makes them: both farmers (the seat after the landlord first) at level 1;
// the landlord at 2 if a farmer kicked; at 3 the farmers who kicked, if the landlord did; the
// landlord at 4 if a farmer kicked at 3.
StageRequest ReadKickRequest(const JsonFields &fields);

}  // namespace tw::botprogram
