// The hint search over rank masks of the hand, and the cards one hint press raises.
#include "hint.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <span>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "rank_masks.h"

namespace tw::rules {
namespace {

// The search of the kind to beat itself, by kind number (group 0: no such search).
struct KindSearch {
    std::int8_t group;        // cards of each rank in the run
    std::int8_t attachWidth;  // 0: a bare run; 1: single cards attached
    std::int8_t unitWidth;    // cards of the play to beat per rank of the run
    std::int8_t topRank;      // highest rank the run may reach ...
    std::int8_t loneCount;    // ... unless the play to beat has this many cards: then up to 2
};

// A table rather than a switch: the kinds come in any order, and a jump table mispredicts.
inline constexpr std::array<KindSearch, 16> kKindSearches = {{
    {},                            // 0: free lead
    {1, 0, 1, kBigJokerRank, -1},  // 1: single
    {2, 0, 2, kTwoRank, -1},       // 2: pair
    {1, 0, 1, kAceRank, -1},       // 3: straight
    {2, 0, 2, kAceRank, -1},       // 4: pair run
    {3, 0, 3, kAceRank, 3},        // 5: triples
    {3, 1, 4, kAceRank, 4},        // 6: triples with single cards
    {},                            // 7
    {4, 1, 6, kTwoRank, -1},       // 8: four with two
    {},                            // 9
    {4, 0, 4, kTwoRank, -1},       // 10: soft bomb
    {4, 0, 4, kTwoRank, -1},       // 11: hard bomb
    {},                            // 12 and up: nothing of the kind itself
    {},
    {},
    {},
}};

// The starts s of runs of `units` ranks (1..31) that all lie in `usable`: the runs are pieced
// together from runs of 1, 2, 4, 8 and 16 ranks, a fixed five steps with no branch.
std::uint32_t RunStartsOf(std::uint32_t usable, int units) {
    std::uint32_t starts = ~0U;
    std::uint32_t block = usable;  // starts of runs of 2^bit usable ranks
    int covered = 0;
    for (int bit = 0; bit < 5; ++bit) {
        const std::uint32_t wanted = static_cast<std::uint32_t>(units) >> bit & 1U;
        starts &= (block >> covered) | (wanted - 1);
        covered += static_cast<int>(wanted << bit);
        block &= block >> (1 << bit);
    }
    return starts;
}

// The lowest unit of the play to beat, plus one; 3 when no rank occurs exactly group times.
int MinStartOffScale(std::span<const std::int16_t> ranksToBeat, int group) {
    // Ranks from outside may be anything: count each one the slow way.
    int lowest = 0;
    bool found = false;
    for (std::int16_t rank : ranksToBeat) {
        if (found && rank >= lowest) {
            continue;
        }
        int count = 0;
        for (std::int16_t other : ranksToBeat) {
            count += other == rank ? 1 : 0;
        }
        if (count == group) {
            lowest = rank;
            found = true;
        }
    }
    // A start below 3 would read the wild-card entry of the histogram.
    return found ? std::max(lowest + 1, kLowestRank) : kLowestRank;
}

// Sixteen counters of one byte: lane r - 3 for the natural cards of rank r (3..17), the top lane
// for the wild cards. Held in one vector register, so that a card is counted with one addition and
// the ranks holding c cards or more come from one comparison.
using RankLanes = std::int8_t __attribute__((vector_size(16)));
using LaneBytes = std::array<std::int8_t, 16>;
inline constexpr int kWildLane = 15;

RankLanes LanesOf(const LaneBytes &bytes) {
    RankLanes lanes;
    std::memcpy(&lanes, bytes.data(), sizeof lanes);
    return lanes;
}

// Bit i set where lane i of a comparison's result is set.
std::uint32_t MaskOf(RankLanes holds) {
#if defined(__SSE2__)
    return static_cast<std::uint32_t>(_mm_movemask_epi8(reinterpret_cast<__m128i>(holds)));
#else
    std::uint32_t mask = 0;
    for (int i = 0; i < 16; ++i) {
        mask |= static_cast<std::uint32_t>(holds[i] != 0) << i;
    }
    return mask;
#endif
}

// Bit i set where lane i holds `least` or more (every lane below 128).
std::uint32_t LanesAtLeast(RankLanes lanes, int least) {
    return MaskOf(lanes > static_cast<std::int8_t>(least - 1));
}

// What the search reads of a hand: natural cards by rank, wild cards, cards in all, and for
// c = 0..5 the ranks 3..17 holding c natural cards or more.
struct HandTally {
    // Entry r (3..17) the natural cards of rank r, at most kCountCeiling; the rest 0.
    std::array<std::uint8_t, 24> naturals{};
    int wild = 0;
    int cards = 0;
    std::array<std::uint32_t, kMaxWildCards + 2> ranksWithAtLeast{};
};

// Higher than any group a search asks for (a group never exceeds kMaxCards), below 128 for the
// byte lanes.
inline constexpr int kCountCeiling = kMaxCards + 1;

HandTally TallyOf(RankLanes lanes, int cards) {
    HandTally tally;
    tally.wild = lanes[kWildLane];
    tally.cards = cards;
    // A mask rather than a write to the lane: a byte written into the vector in memory and the
    // vector read back would wait for the write.
    const RankLanes naturalLanes = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0};
    lanes &= naturalLanes;
    std::memcpy(tally.naturals.data() + kLowestRank, &lanes, sizeof lanes);
    tally.ranksWithAtLeast[0] = kAllRanks;
    for (int c = 1; c <= kMaxWildCards + 1; ++c) {
        tally.ranksWithAtLeast[static_cast<std::size_t>(c)] = LanesAtLeast(lanes, c) << kLowestRank;
    }
    return tally;
}

// The lane a card counts in, by bits 8..16 of its value (Rank and the lowest bit of WildFlag); a
// card with any of the next three WildFlag bits set is neither natural nor wild and reads entry
// 0, which counts in no lane.
inline constexpr auto kCardLanes = [] {
    std::array<LaneBytes, 512> lanes{};
    for (std::size_t key = 0; key < lanes.size(); ++key) {
        const int rank = static_cast<int>(key & 0xFF);
        if (key >> 8 == 1) {
            lanes[key][kWildLane] = 1;
        } else if (rank >= kLowestRank && rank <= kBigJokerRank) {
            lanes[key][static_cast<std::size_t>(rank - kLowestRank)] = 1;
        }
    }
    return lanes;
}();

// The lowest unit of the play to beat plus one (3 when no rank occurs exactly group times),
// counted in rank lanes; ranks off the scale 3..17 take the slow way.
int MinStartOf(std::span<const std::int16_t> ranksToBeat, int group) {
    RankLanes lanes{};
    for (std::int16_t rank : ranksToBeat) {
        if (static_cast<std::uint16_t>(rank - kLowestRank) > kBigJokerRank - kLowestRank) {
            return MinStartOffScale(ranksToBeat, group);
        }
        lanes += LanesOf(kCardLanes[static_cast<std::size_t>(rank)]);
    }
    const RankLanes exactly = lanes == static_cast<std::int8_t>(group);
    const std::uint32_t units = MaskOf(exactly) & ~(1U << kWildLane);
    return units != 0 ? std::countr_zero(units) + kLowestRank + 1 : kLowestRank;
}

// Where a card reads kCardLanes.
std::uint32_t LaneKeyOf(CardCode card) {
    const std::uint32_t neitherNaturalNorWild = card & 0xE0000;
    return (card >> 8 & 0x1FF) & (neitherNaturalNorWild == 0 ? ~0U : 0U);
}

// Four cards, or their keys, as one vector.
using CardQuad = std::uint32_t __attribute__((vector_size(16)));

CardQuad LaneKeysOf(CardQuad cards) {
    const CardQuad natural = reinterpret_cast<CardQuad>((cards & 0xE0000) == 0);
    return (cards >> 8 & 0x1FF) & natural;
}

CardQuad QuadAt(const CardCode *cards) {
    CardQuad quad;
    std::memcpy(&quad, cards, sizeof quad);
    return quad;
}

// The sum of all lanes (every lane and the sum below 128).
int SumOfLanes(RankLanes lanes) {
#if defined(__SSE2__)
    const __m128i sums = _mm_sad_epu8(reinterpret_cast<__m128i>(lanes), _mm_setzero_si128());
    return _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
#else
    int sum = 0;
    for (int i = 0; i < 16; ++i) {
        sum += lanes[i];
    }
    return sum;
#endif
}

// The keys of a hand of 16 to kMaxCards cards, four at a time, straight from the hand: the first
// sixteen cards, then the last four, of which those already among the first sixteen read entry 0.
std::array<CardQuad, 5> LaneKeysOfFullHand(std::span<const CardCode> hand) {
    const std::size_t n = hand.size();
    std::array<CardQuad, 5> keys{};
    for (std::size_t q = 0; q < 4; ++q) {
        keys[q] = LaneKeysOf(QuadAt(hand.data() + 4 * q));
    }
    const CardQuad lastFour = {16, 17, 18, 19};
    const auto firstNew = static_cast<std::uint32_t>(kMaxCards - n);
    const CardQuad isNew = reinterpret_cast<CardQuad>(lastFour >= firstNew + 16);
    keys[4] = LaneKeysOf(QuadAt(hand.data() + n - 4)) & isNew;
    return keys;
}

// A hand of at most kMaxCards cards. Full hands are counted with no branch on their size; four
// sums side by side keep the additions from waiting on each other.
HandTally TallyCards(std::span<const CardCode> hand) {
    std::array<RankLanes, 4> sums{};
    if (hand.size() >= 16) {
        const std::array<CardQuad, 5> keys = LaneKeysOfFullHand(hand);
        for (const CardQuad &quad : keys) {
            for (std::size_t i = 0; i < 4; ++i) {
                sums[i] += LanesOf(kCardLanes[quad[i]]);
            }
        }
    } else {
        for (std::size_t i = 0; i < hand.size(); ++i) {
            sums[i % 4] += LanesOf(kCardLanes[LaneKeyOf(hand[i])]);
        }
    }
    const RankLanes lanes = (sums[0] + sums[1]) + (sums[2] + sums[3]);
    return TallyOf(lanes, SumOfLanes(lanes));
}

HandTally TallyHistogram(const Histogram &h) {
    LaneBytes bytes{};
    bytes[kWildLane] = static_cast<std::int8_t>(h[0]);
    int cards = 0;
    for (std::size_t r = 0; r < h.size(); ++r) {
        cards += h[r];
        if (r >= kLowestRank) {
            bytes[r - kLowestRank] = static_cast<std::int8_t>(std::min<int>(h[r], kCountCeiling));
        }
    }
    return TallyOf(LanesOf(bytes), cards);
}

// Entry i of a run's rank entries is start + kRunOffsets[group][i] ...
inline constexpr auto kRunOffsets = [] {
    std::array<std::array<std::int16_t, kMaxCards>, kMaxCards + 1> offsets{};
    for (std::size_t group = 1; group < offsets.size(); ++group) {
        for (std::size_t i = 0; i < kMaxCards; ++i) {
            offsets[group][i] = static_cast<std::int16_t>(i / group);
        }
    }
    return offsets;
}();

// ... for i below the run's card count n, where kKeepEntries[n][i] keeps all bits; beyond, the
// entry is 0.
inline constexpr auto kKeepEntries = [] {
    std::array<std::array<std::int16_t, kMaxCards>, kMaxCards + 1> keep{};
    for (std::size_t n = 0; n < keep.size(); ++n) {
        for (std::size_t i = 0; i < n; ++i) {
            keep[n][i] = -1;
        }
    }
    return keep;
}();

// The rank entries of a run from start s: a fixed-length loop the compiler turns into a few
// vector operations.
void WriteRunEntries(Reading &row, int s, const std::array<std::int16_t, kMaxCards> &offsets,
                     const std::array<std::int16_t, kMaxCards> &keep) {
    for (std::size_t i = 0; i < kMaxCards; ++i) {
        row[kFirstRankEntry + i] = static_cast<std::int16_t>((s + offsets[i]) & keep[i]);
    }
}

// Four entries from `first` on: `value` holds them as 16-bit fields, lowest first.
void WriteFourEntries(Reading &row, std::size_t first, std::uint64_t value) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&row[first], &value, sizeof value);
    } else {
        for (std::size_t i = 0; i < 4; ++i) {
            row[first + i] = static_cast<std::int16_t>(value >> (16 * i));
        }
    }
}

// The four wild entries of a row at once.
void WriteWildEntries(Reading &row, std::uint64_t value) {
    WriteFourEntries(row, kFirstWildEntry, value);
}

// Wild readings of one rank: kSameRank[n] * rank repeats the rank in the first n fields.
inline constexpr std::array<std::uint64_t, kMaxWildCards + 1> kSameRank = {
    0, 0x1, 0x10001, 0x100010001, 0x1000100010001};

// A row of one rank `group` (1..4) times: cleared whole, then the kind, the wild readings and the
// ranks, four entries at a time.
void WriteLoneGroup(Reading &row, PlayKind kind, int rank, int group, std::uint64_t wildReadings) {
    row = {};
    row[0] = static_cast<std::int16_t>(kind);
    WriteWildEntries(row, wildReadings);
    WriteFourEntries(row, kFirstRankEntry,
                     kSameRank[static_cast<std::size_t>(group)] * static_cast<std::uint64_t>(rank));
}

// Where the next candidate goes, or nullptr when the search already holds kMaxSearchHints.
Reading *NextRow(HintTable &table) {
    if (table.count >= kMaxSearchHints) {
        return nullptr;
    }
    return &table.rows[static_cast<std::size_t>(table.count++)];
}

// A run start the quick mask test cannot settle: each rank of the run the slow way. Collects the
// wild readings and the wild cards left; false when the start does not fit.
bool FitRankByRank(const HintShape &shape, const HandTally &tally, int s, bool wildOwnGroup,
                   int wildRank, std::uint64_t &wildReadings, int &used, int &wildLeft) {
    const int group = shape.group;
    for (int r = s; r < s + shape.units; ++r) {
        int have = tally.naturals[static_cast<std::size_t>(r)];
        if (wildOwnGroup && r == wildRank) {
            // Wild cards enough for the whole group stand for their own rank.
            have = tally.wild;
            wildLeft = 0;
        }
        if (shape.units == 1 && have == 0) {
            return false;  // a lone group needs at least one natural card of its rank
        }
        const int left = have - group;
        if (left >= 0) {
            if (shape.kind == PlayKind::SoftBomb && left == 0) {
                return false;  // four natural cards are a hard bomb
            }
        } else {
            wildLeft += left;
            if (shape.kind == PlayKind::HardBomb || wildLeft < 0) {
                return false;
            }
            for (int i = 0; i < -left; ++i) {
                wildReadings |= static_cast<std::uint64_t>(r) << (16 * used++);
            }
        }
    }
    return true;
}

// Attaches single cards to a run in `row` (run entries written, the rest 0): natural cards of
// the lowest ranks outside the run, then wild cards standing for the lowest ranks still free.
// False when the hand cannot attach enough.
bool Attach(const HintShape &shape, const HandTally &tally, int s, Reading &row,
            std::uint64_t &wildReadings, int used, int wildLeft) {
    const int count = shape.count;
    // Every rank of the run is taken, so that no attachment or wild single joins it.
    std::uint32_t taken = ((1U << shape.units) - 1) << s;
    int pos = shape.group * shape.units;
    std::uint32_t singles = tally.ranksWithAtLeast[1] & ~taken;
    for (; singles != 0 && pos < count; singles &= singles - 1) {
        const int r = std::countr_zero(singles);
        taken |= 1U << r;
        row[static_cast<std::size_t>(kFirstRankEntry + pos++)] = static_cast<std::int16_t>(r);
    }
    if (pos + wildLeft < count) {
        return false;
    }
    while (pos < count) {
        // The jokers are never reached: a candidate holds at most 13 distinct ranks.
        const int r = std::countr_zero(~taken & ~((1U << kLowestRank) - 1));
        if (r > kTwoRank || used >= kMaxWildCards) {
            return false;
        }
        taken |= 1U << r;
        wildReadings |= static_cast<std::uint64_t>(r) << (16 * used++);
        row[static_cast<std::size_t>(kFirstRankEntry + pos++)] = static_cast<std::int16_t>(r);
    }
    return true;
}

// Groups of one rank (1..4 cards) at each rank of `ranks`, ascending. Wild cards make up what
// the natural cards lack, except at the ranks of `readingFree`, whose rows carry no wild reading
// (a hard bomb, or wild cards standing for their own rank).
bool AppendLoneGroups(PlayKind kind, int group, std::uint32_t ranks, std::uint32_t readingFree,
                      const HandTally &tally, HintTable &table) {
    for (; ranks != 0; ranks &= ranks - 1) {
        const int r = std::countr_zero(ranks);
        Reading *row = NextRow(table);
        if (row == nullptr) {
            return false;
        }
        const int lacking = std::max(group - tally.naturals[static_cast<std::size_t>(r)], 0);
        const int wild = (readingFree >> r & 1U) != 0 ? 0 : lacking;
        WriteLoneGroup(*row, kind, r, group,
                       kSameRank[static_cast<std::size_t>(wild)] * static_cast<std::uint64_t>(r));
    }
    return true;
}

bool SearchHand(const HintShape &shape, const HandTally &tally, int wildRank, HintTable &table) {
    const int count = shape.count;
    const int group = shape.group;
    const int units = shape.units;
    if (units < 1 || group < 1 || count > kMaxCards || group * units > count ||
        tally.cards < count) {
        return true;
    }
    const std::array<std::uint32_t, kMaxWildCards + 2> &atLeast = tally.ranksWithAtLeast;
    const int firstStart = std::max(shape.minStart, kLowestRank);
    const int lastStart = std::min(shape.topRank, kBigJokerRank) - units + 1;
    // A rank can only stand in the run when the wild cards can make it up to the group, and a
    // lone group needs a natural card of its rank, or wild cards enough to stand for their own.
    const int least =
        std::clamp(std::max(group - tally.wild, units == 1 ? 1 : 0), 0, kMaxWildCards);
    std::uint32_t usable = atLeast[static_cast<std::size_t>(least)];
    const bool wildOwnGroup = units == 1 && tally.wild == group;
    std::uint32_t ownRank = 0;
    if (wildOwnGroup && wildRank >= kLowestRank && wildRank <= kBigJokerRank) {
        ownRank = 1U << wildRank;
        usable |= ownRank;
    }
    const bool soft = shape.kind == PlayKind::SoftBomb;
    const bool hard = shape.kind == PlayKind::HardBomb;
    // Groups of up to four cards are settled with the rank masks; larger ones (only from
    // HintSearch) rank by rank.
    const bool quick = group <= kMaxWildCards;
    std::uint32_t whole = 0;    // ranks holding the group in natural cards
    std::uint32_t exactly = 0;  // ranks holding exactly the group
    if (quick) {
        whole = atLeast[static_cast<std::size_t>(group)];
        exactly = whole & ~atLeast[static_cast<std::size_t>(group) + 1];
    }
    if (quick && units == 1) {
        // A lone group: every usable rank fits, save that a hard bomb takes no wild card, a soft
        // one needs one (or more than four natural cards), and the rank the wild cards stand for
        // on their own fits unless the group is a soft bomb.
        usable &= ~ownRank;
        usable &= hard ? whole : soft ? ~exactly : ~0U;
        usable |= soft ? 0 : ownRank;
    }
    const std::array<std::int16_t, kMaxCards> &offsets =
        kRunOffsets[static_cast<std::size_t>(group)];
    const std::array<std::int16_t, kMaxCards> &keep =
        kKeepEntries[static_cast<std::size_t>(group * units)];
    if (firstStart > lastStart) {
        return true;
    }
    if (quick && units == 1 && shape.attachWidth == 0) {
        return AppendLoneGroups(shape.kind, group, usable & RanksFromTo(firstStart, lastStart),
                                ownRank, tally, table);
    }
    for (std::uint32_t starts = RunStartsOf(usable, units) & RanksFromTo(firstStart, lastStart);
         starts != 0; starts &= starts - 1) {
        const int s = std::countr_zero(starts);
        std::uint64_t wildReadings = 0;
        int used = 0;
        int wildLeft = tally.wild;
        if (quick && units == 1) {
            const int have = tally.naturals[static_cast<std::size_t>(s)];
            used = std::max(group - have, 0);
            wildLeft -= used;
            if ((ownRank >> s & 1U) != 0) {
                // Wild cards enough for the whole group stand for their own rank.
                used = 0;
                wildLeft = 0;
            }
            wildReadings =
                kSameRank[static_cast<std::size_t>(used)] * static_cast<std::uint64_t>(s);
        } else if (quick) {
            const std::uint32_t run = ((1U << units) - 1) << s;
            if (soft && (run & exactly) != 0) {
                continue;  // four natural cards are a hard bomb
            }
            std::uint32_t lacking = run & ~whole;
            if (hard && lacking != 0) {
                continue;
            }
            for (; lacking != 0 && used <= tally.wild; lacking &= lacking - 1) {
                const int r = std::countr_zero(lacking);
                const int need = group - tally.naturals[static_cast<std::size_t>(r)];
                if (used + need <= kMaxWildCards) {
                    wildReadings |=
                        kSameRank[static_cast<std::size_t>(need)] * static_cast<std::uint64_t>(r)
                        << (16 * used);
                }
                used += need;
            }
            if (used > tally.wild) {
                continue;
            }
            wildLeft -= used;
        } else if (!FitRankByRank(shape, tally, s, wildOwnGroup, wildRank, wildReadings, used,
                                  wildLeft)) {
            continue;
        }
        if (shape.attachWidth == 0) {
            Reading *row = NextRow(table);
            if (row == nullptr) {
                return false;
            }
            (*row)[0] = static_cast<std::int16_t>(shape.kind);
            WriteWildEntries(*row, wildReadings);
            WriteRunEntries(*row, s, offsets, keep);
            continue;
        }
        Reading row;
        row[0] = static_cast<std::int16_t>(shape.kind);
        WriteRunEntries(row, s, offsets, keep);
        if (!Attach(shape, tally, s, row, wildReadings, used, wildLeft)) {
            continue;
        }
        WriteWildEntries(row, wildReadings);
        Reading *next = NextRow(table);
        if (next == nullptr) {
            return false;
        }
        *next = row;
    }
    return true;
}

// The bombs of four cards, ascending: `ranks` those that fit, a soft bomb made up to four with
// wild cards.
bool AppendBombs(PlayKind kind, std::uint32_t ranks, const HandTally &tally, HintTable &table) {
    return AppendLoneGroups(kind, 4, ranks, kind == PlayKind::HardBomb ? ~0U : 0U, tally, table);
}

// The search of SearchHand for the soft bombs (SoftBomb, 4 cards, ranks 3..2) as one mask: a
// rank with one to three natural cards that the wild cards make up to four, or more than four
// natural cards. Four wild cards stand for their own rank, which makes that rank a hard bomb.
std::uint32_t SoftBombRanks(const HandTally &tally, int wildRank) {
    const std::array<std::uint32_t, kMaxWildCards + 2> &atLeast = tally.ranksWithAtLeast;
    const int least = std::max(4 - tally.wild, 1);
    std::uint32_t ranks = (atLeast[static_cast<std::size_t>(least)] & ~atLeast[4]) | atLeast[5];
    if (tally.wild == 4 && wildRank >= kLowestRank && wildRank <= kBigJokerRank) {
        ranks &= ~(1U << wildRank);
    }
    return ranks & kNaturalRanks;
}

// The same for the hard bombs (HardBomb, 4 cards, ranks 3..2): four natural cards or more, or
// four wild cards standing for their own rank.
std::uint32_t HardBombRanks(const HandTally &tally, int wildRank) {
    std::uint32_t ranks = tally.ranksWithAtLeast[4];
    if (tally.wild == 4 && wildRank >= kLowestRank && wildRank <= kBigJokerRank) {
        ranks |= 1U << wildRank;
    }
    return ranks & kNaturalRanks;
}

}  // namespace

bool HintSearch(const HintShape &shape, const Histogram &hand, int wildRank, HintTable &table) {
    const bool plausible =
        hand[0] <= kMaxWildCards &&
        std::all_of(hand.begin(), hand.end(), [](std::int16_t count) { return count >= 0; });
    if (!plausible || table.count < 0) {
        return true;
    }
    return SearchHand(shape, TallyHistogram(hand), wildRank, table);
}

void BuildHints(PlayKind kindToBeat, std::span<const std::int16_t> ranksToBeat,
                std::span<const CardCode> hand, int wildRank, HintTable &table) {
    table.count = 0;
    if (hand.size() > static_cast<std::size_t>(kMaxCards) ||
        ranksToBeat.size() > static_cast<std::size_t>(kMaxCards)) {
        return;
    }
    const HandTally tally = TallyCards(hand);
    if (tally.wild > kMaxWildCards) {
        return;
    }
    const int number = KindNumber(kindToBeat);
    bool going = true;
    const KindSearch search = number >= 0 && number < static_cast<int>(kKindSearches.size())
                                  ? kKindSearches[static_cast<std::size_t>(number)]
                                  : KindSearch{};
    if (search.group != 0) {
        const int countToBeat = static_cast<int>(ranksToBeat.size());
        going = SearchHand({kindToBeat, countToBeat, search.group, search.attachWidth,
                            countToBeat / search.unitWidth, MinStartOf(ranksToBeat, search.group),
                            countToBeat == search.loneCount ? kTwoRank : search.topRank},
                           tally, wildRank, table);
    }
    if (going && number < 10) {
        going = AppendBombs(PlayKind::SoftBomb, SoftBombRanks(tally, wildRank), tally, table);
    }
    if (going && number <= 10) {
        AppendBombs(PlayKind::HardBomb, HardBombRanks(tally, wildRank), tally, table);
    }
    if (number <= 11 && (tally.ranksWithAtLeast[1] >> kSmallJokerRank & 3U) == 3U) {
        Reading &row = table.rows[static_cast<std::size_t>(table.count++)];
        row = {};
        row[0] = static_cast<std::int16_t>(PlayKind::Rocket);
        row[kFirstRankEntry] = kSmallJokerRank;
        row[kFirstRankEntry + 1] = kBigJokerRank;
    }
}

HintPress CardsRaisedByHint(const Reading &candidate, int lastPlayCount,
                            std::span<const CardCode> hand) {
    HintPress press;
    if (hand.size() > static_cast<std::size_t>(kMaxCards)) {
        return press;
    }
    int cards = lastPlayCount;
    switch (KindOf(candidate)) {
        case PlayKind::SoftBomb:
        case PlayKind::HardBomb:
            cards = 4;
            break;
        case PlayKind::Rocket:
            cards = 2;
            break;
        default:
            break;
    }
    cards = std::clamp(cards, 0, kMaxCards);
    std::uint32_t raised = 0;
    for (int p = 0; p < cards; ++p) {
        const int rank = candidate[static_cast<std::size_t>(kFirstRankEntry + p)];
        int natural = -1;
        int wild = -1;
        for (std::size_t i = 0; i < hand.size() && natural < 0; ++i) {
            if ((raised & (1U << i)) != 0) {
                continue;
            }
            if (IsNatural(hand[i]) && RankOf(hand[i]) == rank) {
                natural = static_cast<int>(i);
            } else if (IsWild(hand[i]) && wild < 0) {
                wild = static_cast<int>(i);
            }
        }
        const int chosen = natural >= 0 ? natural : wild;
        if (chosen >= 0) {
            raised |= 1U << chosen;
            press.positions[static_cast<std::size_t>(press.count++)] =
                static_cast<std::uint8_t>(chosen);
        }
    }
    return press;
}

}  // namespace tw::rules
