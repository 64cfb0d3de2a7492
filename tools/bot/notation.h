// The bot program's card notation: one character a card ("3456789TJQKA2XD"), "*" for a wild
// card in a hand, "*R" for a wild card read as rank R in a play.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cards/bot/bot.h"

namespace tw::botprogram {

// A request the program cannot answer; the text says which field is wrong and why.
class RequestError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One card as written: its own rank (a wild card's is the wild rank), whether it is wild, and
// for a wild card in a play the rank it is read as (0 in a hand).
struct WrittenCard {
    int Rank = 0;
    bool Wild = false;
    int ReadAs = 0;
};

// The rank of a card character (3..17), or 0 for any other character.
int RankOfChar(char c);
char CharOfRank(int rank);

// At most this many characters in any card field: the longest play, every wild card read.
inline constexpr std::size_t kMaxCardText = 2 * rules::kMaxCards;

// The cards of a hand or of the bottom: card characters and "*" for each wild card of the game
// (wildRank 0: a game without wild cards, where "*" is refused).
std::vector<WrittenCard> ReadHandText(std::string_view text, int wildRank, std::string_view field);

// The cards of a play: card characters and "*R" for a wild card read as R (3..2); "" is a pass.
std::vector<WrittenCard> ReadPlayText(std::string_view text, int wildRank, std::string_view field);

// A play as the program writes it: ascending by the rank each card is read as, a wild card as
// "*" and its reading after the natural cards of that rank; "" for a pass.
std::string PlayText(const bot::Play &play);

}  // namespace tw::botprogram
