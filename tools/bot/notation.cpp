// Card characters, and the hand and play texts of the bot program.
#include "notation.h"

#include <algorithm>
#include <numeric>

namespace tw::botprogram {

namespace {

// A character's position is its rank minus kLowestRank, so RankOfChar and CharOfRank undo each
// other on these fifteen characters.
constexpr std::string_view kRankChars = "3456789TJQKA2XD";

std::string Quoted(std::string_view field) {
    return std::string(field) + ": ";
}

void CheckLength(std::string_view text, std::string_view field) {
    if (text.size() > kMaxCardText) {
        throw RequestError(Quoted(field) + "more than " + std::to_string(kMaxCardText) +
                           " characters");
    }
}

// A rank of 0 means the character is not in the table, and the message lists the characters that
// are.
int RankAt(std::string_view text, std::size_t at, std::string_view field) {
    const int rank = RankOfChar(text[at]);
    if (rank == 0) {
        throw RequestError(Quoted(field) + "'" + std::string(1, text[at]) +
                           "' is not a card (one of 3456789TJQKA2XD, * for a wild card)");
    }
    return rank;
}

}  // namespace

// This returns 0 for any other character, '*' included, and callers treat 0 as "not a card".
int RankOfChar(char c) {
    const std::size_t at = kRankChars.find(c);
    return at == std::string_view::npos ? 0 : rules::kLowestRank + static_cast<int>(at);
}

// A rank outside the table gives '?', which appears only in messages and play texts.
char CharOfRank(int rank) {
    const int at = rank - rules::kLowestRank;
    return at >= 0 && at < static_cast<int>(kRankChars.size())
               ? kRankChars[static_cast<std::size_t>(at)]
               : '?';
}

// In a hand, a '*' is a wild card at its actual wild rank, and no read-as rank follows it. Each
// other character must be a rank.
std::vector<WrittenCard> ReadHandText(std::string_view text, int wildRank, std::string_view field) {
    CheckLength(text, field);
    std::vector<WrittenCard> cards;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '*') {
            if (wildRank == 0) {
                throw RequestError(Quoted(field) + "a wild card in a game without wild cards");
            }
            cards.push_back({wildRank, true, 0});
        } else {
            cards.push_back({RankAt(text, at, field), false, 0});
        }
    }
    return cards;
}

// In a play, each '*' must be followed by the rank it is read as. For example, with wild rank 7,
// "55*5" gives two natural 5s and a wild 7 read as 5.
std::vector<WrittenCard> ReadPlayText(std::string_view text, int wildRank, std::string_view field) {
    CheckLength(text, field);
    std::vector<WrittenCard> cards;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '*') {
            cards.push_back({RankAt(text, at, field), false, 0});
            continue;
        }
        if (wildRank == 0) {
            throw RequestError(Quoted(field) + "a wild card in a game without wild cards");
        }
        if (at + 1 == text.size()) {
            throw RequestError(Quoted(field) + "a wild card without the rank it is read as");
        }
        const int readAs = RankAt(text, ++at, field);
        // Ranks above the two are the jokers, which a wild card may not stand for.
        if (readAs > rules::kTwoRank) {
            throw RequestError(Quoted(field) + "a wild card cannot be read as a joker");
        }
        cards.push_back({wildRank, true, readAs});
    }
    return cards;
}

// Cards are written by the rank they are read as, with naturals before wild cards at equal rank.
// For example, two 5s plus a wild card read as 5 give "55*5", which ReadPlayText reads back as the
// same cards. The stable sort keeps the play's own order among equal cards.
std::string PlayText(const bot::Play &play) {
    const std::size_t count = std::min(play.Cards.size(), play.Ranks.size());
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const bool wildA = rules::IsWild(play.Cards[a]);
        const bool wildB = rules::IsWild(play.Cards[b]);
        return play.Ranks[a] != play.Ranks[b] ? play.Ranks[a] < play.Ranks[b] : wildA < wildB;
    });
    std::string text;
    for (std::size_t p : order) {
        // A wild card is written as '*' followed by the rank it is read as.
        if (rules::IsWild(play.Cards[p])) {
            text += '*';
        }
        text += CharOfRank(play.Ranks[p]);
    }
    return text;
}

}  // namespace tw::botprogram
