// Written plays through the recogniser and the referee's own check.
#include "play_reading.h"

#include <algorithm>
#include <span>

#include "cards/rules/compare.h"
#include "cards/rules/play_claim.h"
#include "cards/rules/play_message.h"
#include "cards/rules/recognise.h"

namespace tw::botprogram {

// Tries each reading the recogniser offers and returns the first that matches the written ranks,
// is legal against the play to beat, gives every card a place and passes the claim check. The
// recogniser's row order decides between several readings that pass.
std::optional<bot::Play> ReadPlay(const std::vector<rules::CardCode> &cards,
                                  const std::vector<WrittenCard> &written,
                                  const bot::PlayToBeat &toBeat, int wildRank, int wildCount) {
    // A pass, codes and written cards of different lengths, or more cards than a play can hold all
    // read as no play.
    if (cards.empty() || cards.size() != written.size() ||
        cards.size() > static_cast<std::size_t>(rules::kMaxCards)) {
        return std::nullopt;
    }
    std::vector<std::int16_t> wanted;
    for (const WrittenCard &card : written) {
        wanted.push_back(static_cast<std::int16_t>(card.Wild ? card.ReadAs : card.Rank));
    }
    // Sorted so it compares as a multiset with each reading's ranks. With wild rank 5, "33*3"
    // wants {3, 3, 3}, and a reading of the wild card as 4 fails.
    std::sort(wanted.begin(), wanted.end());
    // Natural cards first, then wild cards, as the recogniser expects.
    std::vector<rules::CardCode> ordered = cards;
    std::stable_partition(ordered.begin(), ordered.end(),
                          [](rules::CardCode card) { return !rules::IsWild(card); });
    // A game without a wild rank has no wild cards, whatever count was passed.
    const int wild = wildRank == 0 ? 0 : wildCount;
    rules::ReadingTable table;
    rules::RecognisePlay({toBeat.Kind, wild, wild > 0 ? wildRank : 0}, ordered, table);
    for (int row = 0; row < table.count; ++row) {
        const rules::Reading &reading = table.rows[static_cast<std::size_t>(row)];
        const rules::PlayKind kind = rules::KindOf(reading);
        // One rank per card, in reading order; the assignment below pairs position p with the card
        // at selected[p].
        const auto ranks = std::span(reading).subspan(rules::kFirstRankEntry, ordered.size());
        std::vector<std::int16_t> read(ranks.begin(), ranks.end());
        std::sort(read.begin(), read.end());
        if (read != wanted || !rules::IsLegalReading(ranks, kind, toBeat.Ranks, toBeat.Kind)) {
            continue;
        }
        const rules::PlayCards assigned = rules::AssignPlayCards(reading, ordered);
        // Every reading position must get its own card; a reading that places only some of the
        // cards is skipped.
        if (assigned.status != rules::PlayCardsStatus::Ok ||
            assigned.count != static_cast<int>(ordered.size())) {
            continue;
        }
        bot::Play play{kind, {}, {}};
        for (int p = 0; p < assigned.count; ++p) {
            play.Cards.push_back(ordered[assigned.selected[static_cast<std::size_t>(p)]]);
            play.Ranks.push_back(ranks[static_cast<std::size_t>(p)]);
        }
        // The referee's own check of the claim, as the table server would make it.
        const rules::ClaimCheck check = rules::CheckPlayClaim(
            bot::ClaimOf(play),
            {ordered, toBeat.Kind, toBeat.Ranks, wild, wild > 0 ? wildRank : 0});
        if (check.Ok()) {
            return play;
        }
    }
    return std::nullopt;
}

// Relies on KindNumber numbering every kind that reads as a bomb or the rocket at or after
// SoftBomb.
bool IsBombKind(rules::PlayKind kind) {
    return rules::KindNumber(kind) >= rules::KindNumber(rules::PlayKind::SoftBomb);
}

}  // namespace tw::botprogram
