// The landlord stage's requests: the answers before this one replayed and checked.
#include "stage_view.h"

#include <algorithm>
#include <array>
#include <deque>
#include <string>

#include "card_codes.h"
#include "notation.h"

namespace tw::botprogram {

namespace {

// The fields that call and bid requests share. First is the program seat asked first;
// ReadStageStart leaves the view's landlord unset.
struct StageStart {
    GameFields Game;
    int Seat = 0;
    int First = 0;
    bot::SeatView View;
};

// The fields of a call or bid request before the answers.
StageStart ReadStageStart(const JsonFields &fields, bot::LandlordStage stage) {
    StageStart start;
    start.Game = ReadGameFields(fields);
    start.Seat = static_cast<int>(fields.RequiredInteger("seat", 0, 2));
    start.First = static_cast<int>(fields.Integer("first", 0, 2).value_or(0));
    const auto hand = ReadHandText(fields.RequiredText("hand"), start.Game.WildRank, "hand");
    if (hand.size() != static_cast<std::size_t>(kFarmerCards)) {
        throw RequestError("hand: not 17 cards");
    }
    CardCodes codes(start.Game.WildRank, start.Game.WildCount);
    bot::SeatView &view = start.View;
    view.Seat = LibrarySeat(start.Seat);
    view.Hand = codes.TakeAll(hand, "hand");
    view.WildRank = start.Game.WildRank;
    view.WildCards = codes.WildCards();
    view.Stage = stage;
    return start;
}

// The seat to answer is counted on from First: with First 2 and one answer, seat 0 must be the
// seat asking.
void CheckTurn(const StageStart &start, std::size_t answers, const char *field) {
    const int toAnswer = static_cast<int>((static_cast<std::size_t>(start.First) + answers) % 3);
    if (toAnswer != start.Seat) {
        throw RequestError(std::string(field) + ": after these answers seat " +
                           std::to_string(toAnswer) + " answers");
    }
}

// Steps forward in the program's turn order; callers map the result with LibrarySeat.
int SeatAfter(int seat, int steps) {
    return (seat + steps) % 3;
}

}  // namespace

StageRequest ReadCallRequest(const JsonFields &fields) {
    StageStart start = ReadStageStart(fields, bot::LandlordStage::Call);
    const auto calls = fields.BooleanList("calls", 2).value_or(std::vector<bool>{});
    for (std::size_t k = 0; k < calls.size(); ++k) {
        if (calls[k]) {
            throw RequestError("calls[" + std::to_string(k) +
                               "]: a call, which ends the stage before this request");
        }
        // Answer k came from the seat k steps after First. It is stored under that seat's library
        // number as a refusal with level 0.
        start.View.StageHistory.push_back({bot::StageAnswer::Kind::Call,
                                           LibrarySeat(SeatAfter(start.First, static_cast<int>(k))),
                                           0, false});
    }
    CheckTurn(start, calls.size(), "calls");
    return {start.Game, start.View, 0};
}

StageRequest ReadBidRequest(const JsonFields &fields) {
    StageStart start = ReadStageStart(fields, bot::LandlordStage::Points);
    const auto bids = fields.IntegerList("bids", 2, 0, 30).value_or(std::vector<std::int64_t>{});
    std::int64_t highest = 0;
    for (std::size_t k = 0; k < bids.size(); ++k) {
        const std::int64_t bid = bids[k];
        const std::string field = "bids[" + std::to_string(k) + "]: ";
        // Bids are read within 0..30 and then held to steps of ten.
        if (bid % 10 != 0) {
            throw RequestError(field + "not 0, 10, 20 or 30");
        }
        if (bid == 30) {
            throw RequestError(field + "30, which ends the bidding before this request");
        }
        // A pass (0) may follow any bid, but a non-zero bid must exceed the highest so far: [10,
        // 20] passes, while [20, 10] is refused at index 1.
        if (bid != 0 && bid <= highest) {
            throw RequestError(field + "does not top the bid before it");
        }
        highest = std::max(highest, bid);
        // The stored answer carries the bid as its level, and true for any non-zero bid.
        start.View.StageHistory.push_back({bot::StageAnswer::Kind::Bid,
                                           LibrarySeat(SeatAfter(start.First, static_cast<int>(k))),
                                           static_cast<int>(bid), bid != 0});
    }
    CheckTurn(start, bids.size(), "bids");
    return {start.Game, start.View, 0};
}

// Reads the cards, then replays the kick offers in the table server's order to find who is offered
// which level after the given answers. It then requires that to be this seat at the requested
// level.
StageRequest ReadKickRequest(const JsonFields &fields) {
    StageRequest request;
    request.Game = ReadGameFields(fields);
    const int seat = static_cast<int>(fields.RequiredInteger("seat", 0, 2));
    const int landlord = static_cast<int>(fields.RequiredInteger("landlord", 0, 2));
    request.KickLevel = static_cast<int>(fields.RequiredInteger("kick", 1, 4));
    const auto hand = ReadHandText(fields.RequiredText("hand"), request.Game.WildRank, "hand");
    const auto bottom =
        ReadHandText(fields.RequiredText("bottom"), request.Game.WildRank, "bottom");
    // The landlord's hand already includes the bottom, so it holds 20 cards; a farmer holds 17.
    const std::size_t handSize = seat == landlord ? kLandlordCards : kFarmerCards;
    if (hand.size() != handSize) {
        throw RequestError("hand: not " + std::to_string(handSize) + " cards");
    }
    if (bottom.size() != 3) {
        throw RequestError("bottom: not three cards");
    }
    CardCodes codes(request.Game.WildRank, request.Game.WildCount);
    bot::SeatView &view = request.View;
    view.Seat = LibrarySeat(seat);
    view.Landlord = LibrarySeat(landlord);
    view.Hand = codes.TakeAll(hand, "hand");
    view.WildRank = request.Game.WildRank;
    view.WildCards = codes.WildCards();
    // The counts are the starting ones, 17 for each farmer and 20 for the landlord, under library
    // seats.
    view.CardCounts = {kFarmerCards, kFarmerCards, kFarmerCards};
    view.CardCounts[static_cast<std::size_t>(view.Landlord)] = kLandlordCards;
    if (seat == landlord) {
        // The landlord's bottom cards are among its own.
        std::vector<rules::CardCode> held = view.Hand;
        // Each bottom card takes a distinct held card of the same rank and wildness. Erasing from
        // the copy held stops a pair in the bottom from matching one card twice.
        for (const WrittenCard &card : bottom) {
            const auto match = std::find_if(held.begin(), held.end(), [&](rules::CardCode code) {
                return rules::IsWild(code) == card.Wild && rules::RankOf(code) == card.Rank;
            });
            if (match == held.end()) {
                throw RequestError("bottom: a card the landlord's hand does not hold");
            }
            view.Bottom.push_back(*match);
            held.erase(match);
        }
    } else {
        // A farmer's view of the bottom takes codes of its own, next to its hand.
        view.Bottom = codes.TakeAll(bottom, "bottom");
    }

    // The offers as the table server makes them, each answered in turn.
    const auto kicks = fields.BooleanList("kicks", 5).value_or(std::vector<bool>{});
    // The farmers in program turn order: with landlord 2, farmerA is 0 and farmerB is 1.
    const int farmerA = SeatAfter(landlord, 1);
    const int farmerB = SeatAfter(landlord, 2);
    // made counts each program seat's kicks over all rounds; offers queues the seats still to
    // answer in the current round.
    std::array<int, 3> made{};
    std::deque<int> offers = {farmerA, farmerB};
    int round = 1;
    std::size_t answered = 0;
    for (;;) {
        // A new round is built from made only when the queue is empty. A landlord offer at round 4
        // needs a farmer with two kicks, which means kicks at both 1 and 3. A round with no offer
        // sets round to 4, which ends the search with the queue empty.
        while (offers.empty() && round < 4) {
            ++round;
            if (round == 2 && (made[farmerA] >= 1 || made[farmerB] >= 1)) {
                offers = {landlord};
            } else if (round == 3 && made[landlord] >= 1) {
                for (int farmer : {farmerA, farmerB}) {
                    if (made[static_cast<std::size_t>(farmer)] >= 1) {
                        offers.push_back(farmer);
                    }
                }
            } else if (round == 4 && (made[farmerA] >= 2 || made[farmerB] >= 2)) {
                offers = {landlord};
            } else {
                round = 4;
            }
        }
        // An empty queue here means the offers ran out, whether or not answers remain.
        if (offers.empty()) {
            throw RequestError("kicks: after these answers no seat is offered a kick");
        }
        // Stops with the next offer at the front of the queue, the one this request must answer.
        if (answered == kicks.size()) {
            break;
        }
        const int offered = offers.front();
        offers.pop_front();
        made[static_cast<std::size_t>(offered)] += kicks[answered] ? 1 : 0;
        // Each answer is recorded for the seat at the front of the queue, with the current round
        // as its level.
        view.StageHistory.push_back(
            {bot::StageAnswer::Kind::Kick, LibrarySeat(offered), round, kicks[answered]});
        ++answered;
    }
    // Example: with landlord 0 and kicks [true, false], seat 1 kicks and seat 2 declines at level
    // 1, so round 2 offers seat 0. Only seat 0 asking with kick 2 passes.
    if (offers.front() != seat || round != request.KickLevel) {
        throw RequestError("kick: after these answers seat " + std::to_string(offers.front()) +
                           " is offered level " + std::to_string(round));
    }
    if (!bot::IsConsistent(view)) {
        throw RequestError("the cards of the request do not add up to one deck");
    }
    return request;
}

}  // namespace tw::botprogram
