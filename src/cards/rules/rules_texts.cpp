// The user-visible texts of the rules library, UTF-8.
#include "rules_texts.h"

#include <array>

#include "card.h"

namespace tw::rules {
namespace {

constexpr std::array<std::string_view, kBigJokerRank + 1> kRankNames = {
    "", "", "", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A", "2", "小王", "大王",
};

}  // namespace

std::string_view RankName(int rank) {
    if (rank < kLowestRank || rank > kBigJokerRank) {
        return {};
    }
    return kRankNames[static_cast<std::size_t>(rank)];
}

}  // namespace tw::rules
