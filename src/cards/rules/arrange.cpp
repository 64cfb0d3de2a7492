// The two hand arrangements, as the exchange sort whose tie behaviour the hand shows.
#include "arrange.h"

#include <utility>

namespace tw::rules {
namespace {

// Wild cards standing apart form a group of their own that goes before every bomb.
constexpr int kWildGroupValue = 10;

struct SortItem {
    CardCode card;
    std::uint32_t key;
    int group;
    std::uint8_t origin;
};

// Exchange sort: the item at i moves behind the item at j when it compares smaller.
// Not stable, and the order it leaves equal items in is part of what the player sees.
Arrangement ExchangeSort(std::span<CardCode> cards, std::span<SortItem> items, bool byGroup) {
    Arrangement result;
    const std::size_t n = cards.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            const SortItem &a = items[i];
            const SortItem &b = items[j];
            const bool behind = byGroup
                                    ? (a.group < b.group || (a.group == b.group && a.key < b.key))
                                    : a.key < b.key;
            if (behind) {
                std::swap(items[i], items[j]);
            }
        }
    }
    for (std::size_t k = 0; k < n; ++k) {
        cards[k] = items[k].card;
        result.origin[k] = items[k].origin;
    }
    result.ok = true;
    result.count = static_cast<std::int16_t>(n);
    return result;
}

Arrangement Arrange(std::span<CardCode> cards, bool wildApart, bool byGroup) {
    if (cards.size() > static_cast<std::size_t>(kMaxCards)) {
        return {};
    }
    std::array<SortItem, kMaxCards> storage{};
    std::span<SortItem> items(storage.data(), cards.size());
    std::array<int, 256> rankCount{};
    for (CardCode card : cards) {
        if (!(wildApart && IsWild(card))) {
            ++rankCount[static_cast<std::size_t>(RankOf(card))];
        }
    }
    for (std::size_t k = 0; k < cards.size(); ++k) {
        const CardCode card = cards[k];
        const int group = (wildApart && IsWild(card))
                              ? kWildGroupValue
                              : rankCount[static_cast<std::size_t>(RankOf(card))];
        items[k] = {card, HandSortKey(card, wildApart), group, static_cast<std::uint8_t>(k)};
    }
    return ExchangeSort(cards, items, byGroup);
}

}  // namespace

Arrangement ArrangeByRank(std::span<CardCode> cards, bool wildApart) {
    return Arrange(cards, wildApart, false);
}

Arrangement ArrangeByGroup(std::span<CardCode> cards, bool wildApart) {
    return Arrange(cards, wildApart, true);
}

}  // namespace tw::rules
