// The history replayed from the landlord's first lead, with the cards of every seat counted.
#include "play_view.h"

#include <algorithm>
#include <array>

#include "card_codes.h"
#include "notation.h"
#include "play_reading.h"

namespace tw::botprogram {

namespace {

// Every play of a game fits: 54 cards, and at most two passes after each play.
constexpr int kMaxHistory = 3 * 54;

// Names a seat in the program's numbering, for error texts.
std::string Seat(int seat) {
    return "seat " + std::to_string(seat);
}

// The code of a card the landlord plays: a bottom card of the same rank and kind while one is
// left unmatched (the bottom is the part of its hand that everybody has seen), else a new card.
rules::CardCode LandlordCard(const WrittenCard &card, std::vector<rules::CardCode> &bottomLeft,
                             CardCodes &codes, const std::string &field) {
    // Matches by wildness and rank alone, so a played card takes the first unmatched bottom code
    // of its kind. Once those are used up, codes.Take gives a new code, so a bottom card keeps the
    // code it got when the bottom was read.
    const auto match =
        std::find_if(bottomLeft.begin(), bottomLeft.end(), [&](rules::CardCode code) {
            return rules::IsWild(code) == card.Wild && rules::RankOf(code) == card.Rank;
        });
    if (match == bottomLeft.end()) {
        return codes.Take(card, field);
    }
    const rules::CardCode code = *match;
    // Erased so each bottom card matches at most one played card: two played 7s with one 7 in the
    // bottom take the bottom code and then a new one.
    bottomLeft.erase(match);
    return code;
}

// The landlord's own bottom cards: each one among the cards it holds or has played.
std::vector<rules::CardCode> LandlordBottom(const std::vector<WrittenCard> &bottom,
                                            std::vector<rules::CardCode> held) {
    // held is a copy, so the erasures leave the caller's cards alone. Each bottom card needs its
    // own held card, so two 9s in the bottom need two 9s held or played.
    std::vector<rules::CardCode> cards;
    for (const WrittenCard &card : bottom) {
        const auto match = std::find_if(held.begin(), held.end(), [&](rules::CardCode code) {
            return rules::IsWild(code) == card.Wild && rules::RankOf(code) == card.Rank;
        });
        if (match == held.end()) {
            throw RequestError(std::string("bottom: '") +
                               (card.Wild ? '*' : CharOfRank(card.Rank)) +
                               "' is neither in the landlord's hand nor among its plays");
        }
        cards.push_back(*match);
        held.erase(match);
    }
    return cards;
}

}  // namespace

// Reads the shared fields and the cards, replays the history from the landlord's first lead to
// rebuild the seat's view, then checks the turn, the hand size and the deck.
PlayRequest ReadPlayRequest(const JsonFields &fields) {
    PlayRequest request;
    request.Game = ReadGameFields(fields);
    const GameFields &game = request.Game;
    const int seat = static_cast<int>(fields.RequiredInteger("seat", 0, 2));
    // Without "landlord", seat 0 is taken as the landlord.
    const int landlord = static_cast<int>(fields.Integer("landlord", 0, 2).value_or(0));
    const auto handWritten = ReadHandText(fields.RequiredText("hand"), game.WildRank, "hand");
    // Only an upper bound here; the exact count is checked against the history after the replay.
    if (handWritten.size() > static_cast<std::size_t>(kLandlordCards)) {
        throw RequestError("hand: more than 20 cards");
    }
    const auto bottomWritten = ReadHandText(fields.RequiredText("bottom"), game.WildRank, "bottom");
    if (bottomWritten.size() != 3) {
        throw RequestError("bottom: not three cards");
    }
    const auto history =
        fields.TextList("history", kMaxHistory).value_or(std::vector<std::string>{});
    request.Legal = fields.TextList("legal", kMaxLegalPlays);
    // An absent list leaves Legal empty; a present but empty one is refused.
    if (request.Legal && request.Legal->empty()) {
        throw RequestError("legal: no play to choose from");
    }

    CardCodes codes(game.WildRank, game.WildCount);
    bot::SeatView &view = request.View;
    view.Seat = LibrarySeat(seat);
    view.Landlord = LibrarySeat(landlord);
    view.WildRank = game.WildRank;
    view.WildCards = codes.WildCards();
    view.Hand = codes.TakeAll(handWritten, "hand");
    std::vector<rules::CardCode> bottomLeft;
    // Another seat's bottom takes codes now. The landlord's own bottom lies among its hand and its
    // plays, so it is found after the replay.
    if (seat != landlord) {
        view.Bottom = codes.TakeAll(bottomWritten, "bottom");
        bottomLeft = view.Bottom;
    }

    // The history, from the landlord's first lead: whose turn, what it must beat, cards left.
    std::array<int, 3> left{kFarmerCards, kFarmerCards, kFarmerCards};
    // Farmers start with 17 cards and the landlord with 20; each play is subtracted from its seat.
    left[static_cast<std::size_t>(landlord)] = kLandlordCards;
    std::vector<rules::CardCode> landlordPlayed;
    int lastSeat = -1;
    bot::PlayToBeat last;
    for (std::size_t entry = 0; entry < history.size(); ++entry) {
        const std::string field = "history[" + std::to_string(entry) + "]";
        // Entries go round from the landlord: with landlord 1, entries 0, 1, 2 and 3 are seats 1,
        // 2, 0 and 1.
        const int actor = static_cast<int>((static_cast<std::size_t>(landlord) + entry) % 3);
        if (std::find(left.begin(), left.end(), 0) != left.end()) {
            throw RequestError(field + ": the game was over, a seat had no cards left");
        }
        // A seat leads freely at the start, or when both others passed after its own play: seat 0
        // plays, seats 1 and 2 pass, and seat 0's next entry beats nothing.
        const bool freeLead = lastSeat < 0 || lastSeat == actor;
        bot::PlayToBeat toBeat = freeLead ? bot::PlayToBeat{} : last;
        const auto written = ReadPlayText(history[entry], game.WildRank, field);
        if (written.empty()) {
            if (freeLead) {
                throw RequestError(field + ": " + Seat(actor) + " passes where it must lead");
            }
            view.Plays.push_back({LibrarySeat(actor), {}});
            continue;
        }
        std::vector<rules::CardCode> cards;
        for (const WrittenCard &card : written) {
            // Only another seat's landlord plays draw on the seen bottom; the requesting seat's
            // plays and the farmers' take fresh codes.
            cards.push_back(actor == landlord && actor != seat
                                ? LandlordCard(card, bottomLeft, codes, field)
                                : codes.Take(card, field));
        }
        const auto play = ReadPlay(cards, written, toBeat, game.WildRank, game.WildCount);
        if (!play) {
            throw RequestError(field + ": \"" + history[entry] + "\" is no play" +
                               (freeLead ? "" : " that beats the one before it") + " by our rules");
        }
        int &count = left[static_cast<std::size_t>(actor)];
        // Subtracted before the check: a seat with 2 cards left that plays 3 goes to -1 and is
        // refused.
        count -= static_cast<int>(written.size());
        if (count < 0) {
            throw RequestError(field + ": " + Seat(actor) + " plays more cards than it had");
        }
        if (actor == landlord) {
            // The landlord's played codes are kept, in reading order, to find its own bottom after
            // the replay.
            landlordPlayed.insert(landlordPlayed.end(), play->Cards.begin(), play->Cards.end());
        }
        view.Plays.push_back({LibrarySeat(actor), *play});
        // The next entry must beat this play unless both others pass and it comes back to this
        // actor.
        last = {play->Kind, play->Ranks, LibrarySeat(actor)};
        lastSeat = actor;
    }

    if (std::find(left.begin(), left.end(), 0) != left.end()) {
        throw RequestError("history: the game is over, a seat has no cards left");
    }
    // With landlord 2 and four entries, seat (2 + 4) % 3 = 0 must be the requesting seat.
    const int toAct = static_cast<int>((static_cast<std::size_t>(landlord) + history.size()) % 3);
    if (toAct != seat) {
        throw RequestError("seat: after this history it is " + Seat(toAct) + "'s turn");
    }
    if (static_cast<int>(view.Hand.size()) != left[static_cast<std::size_t>(seat)]) {
        throw RequestError("hand: " + std::to_string(view.Hand.size()) +
                           " card(s) where the history leaves " +
                           std::to_string(left[static_cast<std::size_t>(seat)]));
    }
    if (const auto given = fields.IntegerList("left", 3, 0, kLandlordCards)) {
        for (std::size_t other = 0; other < 3; ++other) {
            // The given counts must equal the replayed ones exactly, in the program's seat order.
            if (given->size() != 3 || (*given)[other] != left[other]) {
                throw RequestError("left: not the counts the history leaves (" +
                                   std::to_string(left[0]) + ", " + std::to_string(left[1]) + ", " +
                                   std::to_string(left[2]) + ")");
            }
        }
    }
    // Only now, with all of the landlord's plays known, can its bottom be matched among its hand
    // and played cards.
    if (seat == landlord) {
        std::vector<rules::CardCode> held = view.Hand;
        held.insert(held.end(), landlordPlayed.begin(), landlordPlayed.end());
        view.Bottom = LandlordBottom(bottomWritten, held);
    }
    for (int other = 0; other < 3; ++other) {
        // Counts are kept by program seat and stored under the library's seat: program seat 1 goes
        // to library seat 2.
        view.CardCounts[static_cast<std::size_t>(LibrarySeat(other))] =
            left[static_cast<std::size_t>(other)];
    }
    if (!bot::IsConsistent(view)) {
        throw RequestError("the cards of the request do not add up to one deck");
    }
    return request;
}

}  // namespace tw::botprogram
