// The comparison key of a play and the order of play kinds.
#include "compare.h"

#include <algorithm>
#include <optional>

namespace tw::rules {
namespace {

// The highest rank that occurs at least `times` times, else the highest rank. Each rank is
// counted where it stands, so the caller's list needs no sorting and stays as given; a play
// holds at most kMaxCards ranks, and the count costs no more than the sort it replaces.
std::int16_t HighestRepeated(std::span<const std::int16_t> ranks, std::size_t times) {
    std::optional<std::int16_t> repeated;
    for (const std::int16_t rank : ranks) {
        if ((!repeated || rank > *repeated) &&
            static_cast<std::size_t>(std::ranges::count(ranks, rank)) >= times) {
            repeated = rank;
        }
    }
    return repeated ? *repeated : std::ranges::max(ranks);
}

bool IsBomb(PlayKind kind) {
    return kind == PlayKind::SoftBomb || kind == PlayKind::HardBomb || kind == PlayKind::Rocket;
}

}  // namespace

std::int16_t ComparisonKey(PlayKind kind, std::span<const std::int16_t> ranks) {
    if (ranks.empty()) {
        return 0;
    }
    const int number = KindNumber(kind);
    if (number == 6 || number == 7) {
        return HighestRepeated(ranks, 3);
    }
    if (number == 8 || number == 9) {
        return HighestRepeated(ranks, 4);
    }
    return std::ranges::max(ranks);
}

bool BeatsPlay(std::span<const std::int16_t> playRanks, PlayKind playKind,
               std::span<const std::int16_t> lastRanks, PlayKind lastKind) {
    if (playKind == lastKind) {
        const int number = KindNumber(playKind);
        // Kinds 12 and 13 never meet their own kind; an empty play has nothing to compare.
        if (playRanks.size() != lastRanks.size() || playRanks.empty() || number < 1 ||
            number > 11) {
            return false;
        }
        return ComparisonKey(playKind, playRanks) > ComparisonKey(lastKind, lastRanks);
    }
    return IsBomb(playKind) &&
           (KindNumber(lastKind) < KindNumber(playKind) || lastKind == PlayKind::RocketWithTwo);
}

bool IsLegalReading(std::span<const std::int16_t> playRanks, PlayKind playKind,
                    std::span<const std::int16_t> lastRanks, PlayKind lastKind) {
    return lastKind == PlayKind::None || BeatsPlay(playRanks, playKind, lastRanks, lastKind);
}

}  // namespace tw::rules
