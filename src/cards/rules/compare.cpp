// The comparison key of a play and the order of play kinds.
#include "compare.h"

#include "card.h"

namespace tw::rules {
namespace {

// The highest rank that occurs `times` times in a list sorted highest first, else the highest.
std::int16_t HighestRepeated(std::span<const std::int16_t> sorted, std::size_t times) {
    for (std::size_t i = 0; i + times <= sorted.size(); ++i) {
        if (sorted[i] == sorted[i + times - 1]) {
            return sorted[i];
        }
    }
    return sorted[0];
}

bool IsBomb(PlayKind kind) {
    return kind == PlayKind::SoftBomb || kind == PlayKind::HardBomb || kind == PlayKind::Rocket;
}

}  // namespace

std::int16_t ComparisonKey(PlayKind kind, std::span<const std::int16_t> sortedRanks) {
    if (sortedRanks.empty()) {
        return 0;
    }
    const int number = KindNumber(kind);
    if (number == 6 || number == 7) {
        return HighestRepeated(sortedRanks, 3);
    }
    if (number == 8 || number == 9) {
        return HighestRepeated(sortedRanks, 4);
    }
    return sortedRanks[0];
}

bool BeatsPlay(std::span<std::int16_t> myRanks, PlayKind myKind, std::span<std::int16_t> lastRanks,
               PlayKind lastKind) {
    SortRanksDescending(myRanks);
    SortRanksDescending(lastRanks);
    if (myKind == lastKind) {
        const int number = KindNumber(myKind);
        // Kinds 12 and 13 never meet their own kind; an empty play has nothing to compare.
        if (myRanks.size() != lastRanks.size() || myRanks.empty() || number < 1 || number > 11) {
            return false;
        }
        return ComparisonKey(myKind, myRanks) > ComparisonKey(lastKind, lastRanks);
    }
    return IsBomb(myKind) &&
           (KindNumber(lastKind) < KindNumber(myKind) || lastKind == PlayKind::RocketWithTwo);
}

bool IsLegalReading(std::span<std::int16_t> myRanks, PlayKind myKind,
                    std::span<std::int16_t> lastRanks, PlayKind lastKind) {
    return lastKind == PlayKind::None || BeatsPlay(myRanks, myKind, lastRanks, lastKind);
}

}  // namespace tw::rules
