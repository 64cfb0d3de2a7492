// The check of a claimed play: every play the client can build passes it exactly when it beats
// the table, the server's reading of the same bytes agrees, and each rule refuses its own fault.
#include "cards/rules/play_claim.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "cards/rules/arrange.h"
#include "cards/rules/compare.h"
#include "cards/rules/hint.h"
#include "cards/rules/play_message.h"
#include "cards/rules/recognise.h"
#include "rules_test_support.h"

// Counts the heap allocations of this test binary, so that a test can see that the check makes
// none. A replaced operator new is the only way to watch the heap from inside the process; the
// replacements stay out of line so that the compiler never pairs an inlined free with a new.
namespace {
// Incremented by both replaced forms of operator new and never reset. A test reads it before and
// after one call and compares the two values, so only the difference between readings means
// anything.
std::size_t allocationCount = 0;
}  // namespace

// Counts the request first, then takes memory from malloc. A size of 0 is raised to 1 so that a
// zero-byte request still gets a real block. When malloc fails, this form throws bad_alloc instead
// of returning null.
[[gnu::noinline]] void *operator new(std::size_t size) {
    ++allocationCount;
    if (void *memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}
// The nothrow form counts in the same way but hands back malloc's null on failure instead of
// throwing.
[[gnu::noinline]] void *operator new(std::size_t size, const std::nothrow_t &) noexcept {
    ++allocationCount;
    return std::malloc(size == 0 ? 1 : size);
}
// Both replaced forms of new take their memory from malloc, so every delete gives it back with
// free. Deletes are not counted, so the counter measures allocations alone.
[[gnu::noinline]] void operator delete(void *memory) noexcept {
    std::free(memory);
}
// The sized form ignores the size because free needs only the pointer.
[[gnu::noinline]] void operator delete(void *memory, std::size_t) noexcept {
    std::free(memory);
}
[[gnu::noinline]] void operator delete(void *memory, const std::nothrow_t &) noexcept {
    std::free(memory);
}

namespace tw::rules {
namespace {

using testing::Draw;
using testing::Natural;
using testing::Wild;

// The play on the table: None for a free lead.
struct TablePlay {
    // With kind None, ranks stays empty. Otherwise ranks holds one entry per card of the table
    // play, as the reading ranked them.
    PlayKind kind = PlayKind::None;
    std::vector<std::int16_t> ranks;
};

// The raised cards as the client collects them: natural cards, then wild cards, each group in
// hand order.
std::vector<CardCode> ClientSelection(const std::vector<CardCode> &hand,
                                      const std::vector<CardCode> &raised) {
    // Makes two passes over the hand, naturals first and wild cards second, so each group keeps
    // hand order. A raised card that is not in the hand is dropped. For example, hand {wild, 17,
    // 7} with raised {7, wild} gives {7, wild}.
    std::vector<CardCode> selection;
    for (const bool wild : {false, true}) {
        for (CardCode card : hand) {
            if (IsWild(card) == wild &&
                std::find(raised.begin(), raised.end(), card) != raised.end()) {
                selection.push_back(card);
            }
        }
    }
    return selection;
}

// A reading of cards from another seat: free leads one time in four, otherwise the first
// recognised selection of a few tries.
TablePlay RandomTablePlay(std::mt19937 &rng, const testing::Game &game,
                          const std::vector<CardCode> &others) {
    if (Draw(rng, 4) == 0) {
        return {};
    }
    // The pool keeps the game's settings but draws only from the other seats' cards, so the table
    // play never uses a card of this hand.
    testing::Game pool = game;
    pool.deck = others;
    for (int attempt = 0; attempt < 50; ++attempt) {
        testing::Shuffle(rng, pool.deck);
        const std::vector<CardCode> cards = testing::RandomSelection(rng, pool);
        ReadingTable table;
        // Recognised as a free lead so that any kind may end up on the table, whatever is later
        // raised against it.
        RecognisePlay({PlayKind::None, game.wildCardCount, game.wildRank}, cards, table);
        if (table.count > 0) {
            // One of the readings is picked at random, so a wild card in the table play counts at
            // the rank that reading gave it.
            const Reading &row = table.rows[static_cast<std::size_t>(Draw(rng, table.count))];
            return {KindOf(row), testing::RankEntries(row, static_cast<int>(cards.size()))};
        }
    }
    // If 50 shuffles bring no recognised selection, the loop ends with a free lead.
    return {};
}

// Selections the player might raise: the hint's presses, runs and groups, random cards, and
// random cards as many as the play on the table.
std::vector<std::vector<CardCode>> RandomRaises(std::mt19937 &rng, const testing::Game &game,
                                                const std::vector<CardCode> &hand,
                                                const TablePlay &table) {
    std::vector<std::vector<CardCode>> raises;
    // The hint rows are built against the same table play the raises will be checked against.
    HintTable hints;
    BuildHints(table.kind, table.ranks, hand, game.wildRank, hints);
    for (int row = 0; row < hints.count; ++row) {
        // Turns one hint row into hand positions, using the table's card count. The loop below
        // maps those positions back to cards of the hand.
        const HintPress press = CardsRaisedByHint(hints.rows[static_cast<std::size_t>(row)],
                                                  static_cast<int>(table.ranks.size()), hand);
        std::vector<CardCode> raised;
        for (int k = 0; k < press.count; ++k) {
            raised.push_back(hand[press.positions[static_cast<std::size_t>(k)]]);
        }
        raises.push_back(raised);
    }
    // The pool's deck is this hand, so the random raises draw only cards the player holds.
    testing::Game pool = game;
    pool.deck = hand;
    for (int i = 0; i < 6; ++i) {
        testing::Shuffle(rng, pool.deck);
        raises.push_back(testing::RandomSelection(rng, pool));
    }
    // Only a table play gives a card count to copy. The min keeps the slice inside a hand shorter
    // than that play.
    if (!table.ranks.empty()) {
        for (int i = 0; i < 4; ++i) {
            testing::Shuffle(rng, pool.deck);
            raises.emplace_back(pool.deck.begin(),
                                pool.deck.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                        table.ranks.size(), pool.deck.size())));
        }
    }
    return raises;
}

TEST(PlayClaim, EveryPlayTheClientBuildsPassesExactlyWhenItBeatsTheTable) {
    std::mt19937 rng(20240613);
    int passed = 0;
    int refused = 0;
    int withWildCards = 0;
    int fromSeveralReadings = 0;
    // Each round deals a fresh game, passing round % 5 so the variants 0 to 4 take turns.
    for (int round = 0; round < 3000; ++round) {
        const testing::Game game = testing::RandomGame(rng, round % 5);
        // The hand holds 17 to 20 cards from the top of the deck; the rest goes to the other
        // seats.
        const int handSize = 17 + Draw(rng, 4);
        std::vector<CardCode> hand(game.deck.begin(), game.deck.begin() + handSize);
        // ClientSelection walks the hand in order, so the order of each selection follows this
        // arrangement.
        ArrangeByRank(hand, true);
        const std::vector<CardCode> others(game.deck.begin() + handSize, game.deck.end());
        const TablePlay table = RandomTablePlay(rng, game, others);
        // One context serves every raise of the round, since the hand and the table play do not
        // change within it.
        const ClaimContext context{hand, table.kind, table.ranks, game.wildCardCount,
                                   game.wildRank};

        for (const std::vector<CardCode> &raised : RandomRaises(rng, game, hand, table)) {
            const std::vector<CardCode> selection = ClientSelection(hand, raised);
            // A raise may hold no cards at all, and then the client has nothing to send.
            if (selection.empty()) {
                continue;
            }
            ReadingTable readings;
            // An empty mask shows the illegal-play notice: the client sends nothing.
            if (RecognisePlay({table.kind, game.wildCardCount, game.wildRank}, selection,
                              readings) == 0) {
                continue;
            }
            // Every reading is tried, because the client may send whichever reading the player
            // picks.
            for (int k = 0; k < readings.count; ++k) {
                SCOPED_TRACE("round " + std::to_string(round) + " reading " + std::to_string(k));
                const Reading &reading = readings.rows[static_cast<std::size_t>(k)];
                // Any recognised reading must yield cards for the message. ASSERT ends the test at
                // the first failure so later lines never use a failed assignment.
                const PlayCards cards = AssignPlayCards(reading, selection);
                ASSERT_EQ(cards.status, PlayCardsStatus::Ok);
                const PlayClaim claim = ClaimFromPlayCards(reading, cards);

                const std::vector<std::int16_t> ranks =
                    testing::RankEntries(reading, static_cast<int>(selection.size()));
                // Worked out apart from the check: a free lead always beats, and otherwise
                // BeatsPlay compares the read ranks and kind with the table's.
                const bool beats = table.kind == PlayKind::None ||
                                   BeatsPlay(ranks, KindOf(reading), table.ranks, table.kind);

                const ClaimCheck check = CheckPlayClaim(claim, context);
                // On a mismatch, the streamed number shows which status the check gave.
                EXPECT_EQ(check.Ok(), beats) << static_cast<int>(check.status);
                if (!beats) {
                    // A claim the client built must never fail an earlier rule. Its only possible
                    // refusal is not beating the table.
                    EXPECT_EQ(check.status, ClaimStatus::DoesNotBeat);
                }

                // The server sees only the ids and the records, and must read the same ranks.
                const PlayClaim wire = ClaimFromWire(
                    claim.kind,
                    std::span<const std::uint8_t>(claim.cardIds.data(),
                                                  static_cast<std::size_t>(claim.count)),
                    std::span<const WildRecord>(claim.wildRecords.data(),
                                                static_cast<std::size_t>(claim.wildCount)),
                    hand);
                EXPECT_EQ(wire.count, claim.count);
                EXPECT_EQ(wire.ranks, claim.ranks);
                // Both claims must get the same verdict, so server and client cannot disagree on a
                // play.
                EXPECT_EQ(CheckPlayClaim(wire, context).status, check.status);

                (beats ? passed : refused) += 1;
                withWildCards += claim.wildCount > 0 ? 1 : 0;
                fromSeveralReadings += readings.count > 1 ? 1 : 0;
            }
        }
    }
    // The generator must reach both answers, wild cards and choices between readings.
    EXPECT_GT(passed, 5000);
    // Without these floors, a generator that made only passes, or no wild cards, would still let
    // the test pass.
    EXPECT_GT(refused, 1000);
    EXPECT_GT(withWildCards, 2000);
    EXPECT_GT(fromSeveralReadings, 200);
}

// Wild rank 9 with two wild cards, the 9 of suit 0 and of suit 1.
constexpr int kWildRank = 9;

// The static_cast keeps only the low 8 bits of the card id, which is the width of an id byte on
// the wire.
std::uint8_t IdOf(CardCode card) {
    return static_cast<std::uint8_t>(CardIdOf(card));
}

// Packs a record as four bytes: the reading rank in the high nibble of byte 0 with the suit bit
// below it, then the own rank, the wild flag and the id. The tests expect suits 1, 2 and 3 to give
// suit bits 2, 4 and 8. The reading is masked to 4 bits, so a reading of 16 leaves 0 in the high
// nibble.
WildRecord RecordOf(CardCode wild, int readingRank) {
    return {static_cast<std::uint8_t>(((readingRank & 15) << 4) | (SuitBitOf(wild) & 15)),
            static_cast<std::uint8_t>(RankOf(wild)), static_cast<std::uint8_t>(WildFlagOf(wild)),
            IdOf(wild)};
}

// Positions follow the order of the cards vector, which lets a row put the wild card first or
// second. Records are copied in their given order.
PlayClaim Claim(PlayKind kind, std::vector<std::pair<CardCode, int>> cards,
                std::vector<WildRecord> records) {
    PlayClaim claim;
    claim.kind = kind;
    claim.count = static_cast<std::int16_t>(cards.size());
    for (std::size_t p = 0; p < cards.size(); ++p) {
        claim.cardIds[p] = IdOf(cards[p].first);
        claim.ranks[p] = static_cast<std::int16_t>(cards[p].second);
    }
    claim.wildCount = static_cast<std::int16_t>(records.size());
    std::copy(records.begin(), records.end(), claim.wildRecords.begin());
    return claim;
}

TEST(PlayClaim, EachRuleRefusesItsFault) {
    const CardCode wild = Wild(kWildRank, 0);
    const CardCode otherWild = Wild(kWildRank, 1);
    // Holds both wild 9s and two 7s of suits 0 and 1. A 7 of suit 2 is therefore not in the hand,
    // which the not-in-hand row relies on.
    const std::vector<CardCode> hand = {wild,          otherWild,   Natural(17), Natural(16),
                                        Natural(15),   Natural(10), Natural(8),  Natural(7, 0),
                                        Natural(7, 1), Natural(5),  Natural(4),  Natural(3)};
    const CardCode seven = Natural(7, 0);
    // A pair of the natural 7 and a wild 9 read as 7, on a pair of 5s.
    const PlayClaim pair = Claim(PlayKind::Pair, {{seven, 7}, {wild, 7}}, {RecordOf(wild, 7)});
    const std::vector<std::int16_t> fives = {5, 5};
    const std::vector<std::int16_t> eights = {8, 8};
    const std::vector<std::int16_t> bombOfFours = {4, 4, 4, 4};
    const std::vector<std::int16_t> rocket = {16, 17};
    // Beating a pair of 5s in a game with two wild cards. Most rows share this context so that
    // only the claim changes.
    const ClaimContext onFives{hand, PlayKind::Pair, fives, 2, kWildRank};

    // position and wildRecord are the indices the check is expected to report, the offending card
    // position and the offending record. -1 means the rule names none.
    struct Row {
        std::string name;
        PlayClaim claim;
        ClaimContext context;
        ClaimStatus status;
        int position;
        int wildRecord;
    };
    // Copies the passing pair and applies one change, so each such row differs from an accepted
    // claim in exactly one way.
    const auto changed = [&](auto change) {
        PlayClaim claim = pair;
        change(claim);
        return claim;
    };
    // Each fault row expects the index the check names. "one card twice" names position 1, the
    // second use of the 7. "a record left over" names record 0 but no position, since both cards
    // are natural. Both jokers come after the 2, so a wild card read as 2 or as 16 falls off the
    // scale the record rule allows. The last row's bomb loses to the rocket even though it is a
    // valid hard bomb.
    const std::vector<Row> rows = {
        {"the pair beats a lower pair", pair, onFives, ClaimStatus::Ok, -1, -1},
        {"the wild card at the first position",
         Claim(PlayKind::Pair, {{wild, 7}, {seven, 7}}, {RecordOf(wild, 7)}), onFives,
         ClaimStatus::Ok, -1, -1},
        {"a free lead", pair, {hand, PlayKind::None, {}, 2, kWildRank}, ClaimStatus::Ok, -1, -1},
        {"the rocket on a bomb",
         Claim(PlayKind::Rocket, {{Natural(16), 16}, {Natural(17), 17}}, {}),
         {hand, PlayKind::HardBomb, bombOfFours, 2, kWildRank},
         ClaimStatus::Ok,
         -1,
         -1},
        {"no cards", changed([](PlayClaim &c) { c.count = 0; }), onFives, ClaimStatus::CardCount,
         -1, -1},
        {"21 cards", changed([](PlayClaim &c) { c.count = kMaxCards + 1; }), onFives,
         ClaimStatus::CardCount, -1, -1},
        {"five wild records", changed([](PlayClaim &c) { c.wildCount = kMaxWildCards + 1; }),
         onFives, ClaimStatus::WildRecordCount, -1, -1},
        {"more records than cards", changed([](PlayClaim &c) { c.wildCount = 3; }), onFives,
         ClaimStatus::WildRecordCount, -1, -1},
        {"kind 5", changed([](PlayClaim &c) { c.kind = static_cast<PlayKind>(5); }), onFives,
         ClaimStatus::UnknownKind, -1, -1},
        {"a card not in the hand",
         changed([](PlayClaim &c) { c.cardIds[0] = IdOf(Natural(7, 2)); }), onFives,
         ClaimStatus::CardNotInHand, 0, -1},
        {"one card twice", Claim(PlayKind::Pair, {{seven, 7}, {seven, 7}}, {}), onFives,
         ClaimStatus::CardTwice, 1, -1},
        {"a natural card read as another rank",
         Claim(PlayKind::Pair, {{seven, 8}, {wild, 8}}, {RecordOf(wild, 8)}), onFives,
         ClaimStatus::NaturalRank, 0, -1},
        {"a wild card without a record", changed([](PlayClaim &c) { c.wildCount = 0; }), onFives,
         ClaimStatus::WildRecordMissing, 1, 0},
        {"a record of another wild card",
         changed([&](PlayClaim &c) { c.wildRecords[0] = RecordOf(otherWild, 7); }), onFives,
         ClaimStatus::WildRecordCard, 1, 0},
        {"a record with another suit", changed([](PlayClaim &c) { c.wildRecords[0][0] ^= 3; }),
         onFives, ClaimStatus::WildRecordCard, 1, 0},
        {"a record with another own rank", changed([](PlayClaim &c) { c.wildRecords[0][1] = 8; }),
         onFives, ClaimStatus::WildRecordCard, 1, 0},
        {"a record without the wild flag", changed([](PlayClaim &c) { c.wildRecords[0][2] = 0; }),
         onFives, ClaimStatus::WildRecordCard, 1, 0},
        {"a record read at another rank than its position",
         changed([&](PlayClaim &c) { c.wildRecords[0] = RecordOf(wild, 8); }), onFives,
         ClaimStatus::WildRecordRank, 1, 0},
        {"a wild card read below 3",
         Claim(PlayKind::Single, {{wild, 2}}, {RecordOf(wild, 2)}),
         {hand, PlayKind::None, {}, 2, kWildRank},
         ClaimStatus::WildRecordRank,
         0,
         0},
        {"a wild card read as a joker",
         Claim(PlayKind::Single, {{wild, 16}}, {RecordOf(wild, 16)}),
         {hand, PlayKind::None, {}, 2, kWildRank},
         ClaimStatus::WildRecordRank,
         0,
         0},
        {"a record left over",
         Claim(PlayKind::Pair, {{seven, 7}, {Natural(7, 1), 7}}, {RecordOf(wild, 7)}), onFives,
         ClaimStatus::WildRecordExtra, -1, 0},
        {"a pair claimed as a straight", changed([](PlayClaim &c) { c.kind = PlayKind::Straight; }),
         onFives, ClaimStatus::NotAReading, -1, -1},
        {"3 and 5 claimed as a pair", Claim(PlayKind::Pair, {{Natural(3), 3}, {Natural(5), 5}}, {}),
         onFives, ClaimStatus::NotAReading, -1, -1},
        {"7 and a wild card read as 8 claimed as a pair",
         Claim(PlayKind::Pair, {{seven, 7}, {wild, 8}}, {RecordOf(wild, 8)}), onFives,
         ClaimStatus::NotAReading, -1, -1},
        {"a single where a pair must be beaten", Claim(PlayKind::Single, {{Natural(15), 15}}, {}),
         onFives, ClaimStatus::NotAReading, -1, -1},
        {"a pair of 7s on a pair of 8s",
         pair,
         {hand, PlayKind::Pair, eights, 2, kWildRank},
         ClaimStatus::DoesNotBeat,
         -1,
         -1},
        // Against a bomb the recogniser looks for bombs only.
        {"a pair of 7s on a bomb",
         pair,
         {hand, PlayKind::HardBomb, bombOfFours, 2, kWildRank},
         ClaimStatus::NotAReading,
         -1,
         -1},
        // Two 7s and both wild cards are hard when the game has two wild cards, read at their
        // own ranks.
        {"a bomb on the rocket",
         Claim(PlayKind::HardBomb, {{seven, 7}, {Natural(7, 1), 7}, {wild, 9}, {otherWild, 9}},
               {RecordOf(wild, 9), RecordOf(otherWild, 9)}),
         {hand, PlayKind::Rocket, rocket, 2, kWildRank},
         ClaimStatus::DoesNotBeat,
         -1,
         -1},
    };
    // Each row checks the status, that Ok() agrees with it, and both reported indices, so a
    // refusal at the wrong card also fails.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const ClaimCheck check = CheckPlayClaim(row.claim, row.context);
        EXPECT_EQ(check.status, row.status);
        EXPECT_EQ(check.Ok(), row.status == ClaimStatus::Ok);
        EXPECT_EQ(check.position, row.position);
        EXPECT_EQ(check.wildRecord, row.wildRecord);
    }
}

TEST(PlayClaim, TheWireReadsRanksFromTheHandAndTheRecords) {
    const CardCode wild = Wild(kWildRank, 2);
    // A game with one wild card: the hand holds it and the four naturals of a 3..7 straight that
    // lacks its 5.
    const std::vector<CardCode> hand = {wild, Natural(7), Natural(6), Natural(4), Natural(3)};
    // A straight 3..7 with the wild card standing for 5 at the middle position.
    const std::vector<std::uint8_t> ids = {IdOf(Natural(3)), IdOf(Natural(4)), IdOf(wild),
                                           IdOf(Natural(6)), IdOf(Natural(7))};
    // The record reads the wild card as 5. The middle rank then comes from the record, while the
    // other four come from the naturals' own ranks in the hand.
    const std::vector<WildRecord> records = {RecordOf(wild, 5)};
    const PlayClaim claim = ClaimFromWire(PlayKind::Straight, ids, records, hand);
    EXPECT_EQ(claim.count, 5);
    EXPECT_EQ(claim.wildCount, 1);
    EXPECT_EQ(std::vector<std::int16_t>(claim.ranks.begin(), claim.ranks.begin() + 5),
              (std::vector<std::int16_t>{3, 4, 5, 6, 7}));
    // With a free lead and a one-wild game, the rebuilt straight must pass the whole check.
    EXPECT_TRUE(CheckPlayClaim(claim, {hand, PlayKind::None, {}, 1, kWildRank}).Ok());

    // An id the hand lacks reads 0, and the check names it; too many ids or records keep a
    // count the check refuses.
    const std::vector<std::uint8_t> stranger = {IdOf(Natural(3)), IdOf(Natural(12))};
    const PlayClaim foreign = ClaimFromWire(PlayKind::Pair, stranger, {}, hand);
    // The 12 is not in the hand, so its position rebuilds to rank 0 rather than to the card's own
    // rank.
    EXPECT_EQ(foreign.ranks[1], 0);
    // Only the hand is given; every other field of ClaimContext takes its default.
    EXPECT_EQ(CheckPlayClaim(foreign, {hand}).status, ClaimStatus::CardNotInHand);
    // kMaxCards + 5 copies of one id. The expected status is CardCount rather than CardTwice, so
    // the count rule is reported first.
    const std::vector<std::uint8_t> tooMany(kMaxCards + 5, IdOf(Natural(3)));
    EXPECT_EQ(CheckPlayClaim(ClaimFromWire(PlayKind::Straight, tooMany, {}, hand), {hand}).status,
              ClaimStatus::CardCount);
    // Five records for a single wild card must fail on their count, not as a leftover record.
    const std::vector<WildRecord> fiveRecords(5, RecordOf(wild, 5));
    EXPECT_EQ(
        CheckPlayClaim(ClaimFromWire(PlayKind::Straight, ids, fiveRecords, hand), {hand}).status,
        ClaimStatus::WildRecordCount);
}

TEST(PlayClaim, TheCheckAllocatesNothing) {
    const CardCode wild = Wild(kWildRank, 0);
    // Four wild cards and a 7 and a 9 read six ways; the straight from 7 is the last reading.
    const std::vector<CardCode> hand = {
        wild, Wild(kWildRank, 1), Wild(kWildRank, 2), Wild(kWildRank, 3), Natural(11), Natural(7)};
    // Two naturals hold 7 and 11, and the four wild cards fill 8, 9, 10 and 12, giving a six-card
    // straight from 7 to 12.
    const PlayClaim straight =
        Claim(PlayKind::Straight,
              {{Natural(7), 7},
               {wild, 8},
               {Wild(kWildRank, 1), 9},
               {Wild(kWildRank, 2), 10},
               {Natural(11), 11},
               {Wild(kWildRank, 3), 12}},
              {RecordOf(wild, 8), RecordOf(Wild(kWildRank, 1), 9), RecordOf(Wild(kWildRank, 2), 10),
               RecordOf(Wild(kWildRank, 3), 12)});
    // A six-card straight from 3 that the claim must beat, in a game with four wild cards.
    const std::vector<std::int16_t> lower = {3, 4, 5, 6, 7, 8};
    const ClaimContext context{hand, PlayKind::Straight, lower, 4, kWildRank};
    // The count is read right before the single call and compared right after. Any operator new
    // inside the check, vector growth included, would raise it.
    const std::size_t before = allocationCount;
    const ClaimCheck check = CheckPlayClaim(straight, context);
    EXPECT_EQ(allocationCount, before);
    // Checked after the count so the streamed status cannot add an allocation between the two
    // readings.
    EXPECT_TRUE(check.Ok()) << static_cast<int>(check.status);
}

}  // namespace
}  // namespace tw::rules
