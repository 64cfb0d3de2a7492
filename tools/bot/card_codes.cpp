// Suits handed out in order, rank by rank.
#include "card_codes.h"

#include <string>

namespace tw::botprogram {

namespace {

constexpr int kSmallJokerId = 52;
constexpr int kBigJokerId = 53;

// Natural ids run four to a rank, counted from the lowest rank. For example, the second rank up in
// suit 1 gets id (1*4)+1 = 5 and suit mask 1<<1 = 2. Each joker gets its own fixed id with mask 1.
rules::CardCode NaturalCode(int rank, int suit) {
    if (rank == rules::kSmallJokerRank) {
        return rules::MakeCard(kSmallJokerId, 0, rank, 1);
    }
    if (rank == rules::kBigJokerRank) {
        return rules::MakeCard(kBigJokerId, 0, rank, 1);
    }
    return rules::MakeCard((rank - rules::kLowestRank) * 4 + suit, 0, rank, 1 << suit);
}

// A wild card takes the id of the natural card of the same rank and suit. It differs only in the
// second MakeCard argument, which is 1 here and 0 for naturals.
rules::CardCode WildCode(int rank, int suit) {
    return rules::MakeCard((rank - rules::kLowestRank) * 4 + suit, 1, rank, 1 << suit);
}

}  // namespace

// A wild rank of 0 forces the count to 0. WildCards then returns nothing, and any wild card passed
// to Take throws.
CardCodes::CardCodes(int wildRank, int wildCount)
    : wildRank_(wildRank), wildCount_(wildRank == 0 ? 0 : wildCount) {}

rules::CardCode CardCodes::Take(const WrittenCard &card, std::string_view field) {
    const std::string where = std::string(field) + ": ";
    if (card.Wild) {
        if (wildTaken_ >= wildCount_) {
            throw RequestError(where + "more wild cards than the game's " +
                               std::to_string(wildCount_));
        }
        // Wild cards take suits 0, 1, 2, and so on in the order they are written.
        return WildCode(wildRank_, wildTaken_++);
    }
    const bool joker = card.Rank >= rules::kSmallJokerRank;
    // The first wildCount suits of the wild rank are the wild cards, so naturals of that rank
    // start at suit `reserved`. For example, with 2 wild cards of rank 7, natural 7s get suits 2
    // and 3, and a third natural 7 throws.
    const int reserved = card.Rank == wildRank_ ? wildCount_ : 0;
    const int available = joker ? 1 : 4 - reserved;
    int &taken = naturalTaken_[static_cast<std::size_t>(card.Rank)];
    if (available == 0) {
        throw RequestError(where + "a natural '" + std::string(1, CharOfRank(card.Rank)) +
                           "', but every card of that rank is wild (write each as *)");
    }
    if (taken >= available) {
        throw RequestError(where + "more than " + std::to_string(available) + " natural '" +
                           std::string(1, CharOfRank(card.Rank)) + "' in the request");
    }
    return NaturalCode(card.Rank, reserved + taken++);
}

// Every call shares one counter state. Cards from earlier fields use up their ranks first, and the
// first card that does not fit aborts with its RequestError.
std::vector<rules::CardCode> CardCodes::TakeAll(const std::vector<WrittenCard> &cards,
                                                std::string_view field) {
    std::vector<rules::CardCode> codes;
    codes.reserve(cards.size());
    for (const WrittenCard &card : cards) {
        codes.push_back(Take(card, field));
    }
    return codes;
}

// These are the codes Take hands out for wild cards, suits 0 up to wildCount-1, whether or not any
// were taken.
std::vector<rules::CardCode> CardCodes::WildCards() const {
    std::vector<rules::CardCode> cards;
    for (int suit = 0; suit < wildCount_; ++suit) {
        cards.push_back(WildCode(wildRank_, suit));
    }
    return cards;
}

}  // namespace tw::botprogram
