// Moves turned into cards and readings through the rules library.
#include "candidates.h"

#include "cards/rules/compare.h"
#include "cards/rules/play_claim.h"
#include "cards/rules/play_message.h"
#include "cards/rules/recognise.h"
#include "sampling.h"

namespace tw::bot {

namespace {

// Natural cards first, then wild cards, each in hand order, as the recogniser expects.
std::vector<rules::CardCode> Selection(const std::vector<rules::CardCode> &hand, const Move &move) {
    std::vector<rules::CardCode> naturals;
    std::vector<rules::CardCode> wilds;
    Counts wanted = move.Take;
    for (rules::CardCode card : hand) {
        const auto index = static_cast<std::size_t>(CountIndex(card));
        if (index < wanted.size() && wanted[index] > 0) {
            --wanted[index];
            (index == 0 ? wilds : naturals).push_back(card);
        }
    }
    naturals.insert(naturals.end(), wilds.begin(), wilds.end());
    return naturals;
}

}  // namespace

// Realise reads the counts-only move against real cards. It fails when the hand cannot supply
// move.Cards cards of the wanted ranks, or when the selection is empty; a pass never comes from
// here.
std::optional<Candidate> Realise(const SeatView &view, const PlayToBeat &toBeat, const Move &move) {
    const std::vector<rules::CardCode> selection = Selection(view.Hand, move);
    if (selection.empty() || static_cast<int>(selection.size()) != move.Cards) {
        return std::nullopt;
    }
    const int wildCount = static_cast<int>(view.WildCards.size());
    // The wild rank reaches the recogniser only when the deal named wild cards, so a stray
    // WildRank in a game without them has no effect.
    const int wildRank = wildCount > 0 ? view.WildRank : 0;
    rules::ReadingTable table;
    rules::RecognisePlay({toBeat.Kind, wildCount, wildRank}, selection, table);
    std::optional<Candidate> found;
    // The recogniser may give several readings of the same cards, such as a wild card standing for
    // different ranks. Each is tried in table order until one survives every check below.
    for (int row = 0; row < table.count; ++row) {
        const rules::Reading &reading = table.rows[static_cast<std::size_t>(row)];
        if (rules::KindOf(reading) != move.Kind) {
            continue;
        }
        // Only the rank entries that cover the selected cards take part in the legality test and
        // in the comparison key.
        const auto ranks = std::span(reading).subspan(rules::kFirstRankEntry, selection.size());
        if (!rules::IsLegalReading(ranks, move.Kind, toBeat.Ranks, toBeat.Kind)) {
            continue;
        }
        const rules::PlayCards assigned = rules::AssignPlayCards(reading, selection);
        if (assigned.status != rules::PlayCardsStatus::Ok) {
            continue;
        }
        Candidate candidate{{move.Kind, {}, {}}, move};
        for (int p = 0; p < assigned.count; ++p) {
            candidate.Cards.Cards.push_back(
                selection[assigned.selected[static_cast<std::size_t>(p)]]);
            candidate.Cards.Ranks.push_back(ranks[static_cast<std::size_t>(p)]);
        }
        // Last gate: the play is rebuilt as the claim a seat would send and checked against the
        // hand and the play to beat, so a candidate the referee would refuse is dropped.
        const rules::ClaimCheck check = rules::CheckPlayClaim(
            ClaimOf(candidate.Cards), {view.Hand, toBeat.Kind, toBeat.Ranks, wildCount, wildRank});
        if (!check.Ok()) {
            continue;
        }
        candidate.AsMove.Key = static_cast<std::int8_t>(rules::ComparisonKey(move.Kind, ranks));
        // A reading whose key matches the generator's prediction is returned at once. Otherwise
        // the first surviving reading is kept, carrying the key actually read, so the searches
        // rank what would really be played.
        if (candidate.AsMove.Key == move.Key) {
            return candidate;
        }
        if (!found) {
            found = candidate;
        }
    }
    return found;
}

std::vector<Candidate> LegalCandidates(const SeatView &view) {
    std::vector<Candidate> candidates;
    const PlayToBeat toBeat = PlayToBeatOf(view);
    // The pass goes first, as an empty candidate, only when there is a play to beat; a free lead
    // has no pass.
    if (toBeat.Kind != rules::PlayKind::None) {
        candidates.push_back({});
    }
    const Knowledge known = KnowledgeOf(view);
    // The play to beat is described in the generator's terms (kind, card count and comparison
    // key); a free lead leaves it default.
    Move last;
    if (toBeat.Kind != rules::PlayKind::None) {
        last.Kind = toBeat.Kind;
        last.Cards = static_cast<std::int8_t>(toBeat.Ranks.size());
        last.Key = static_cast<std::int8_t>(rules::ComparisonKey(toBeat.Kind, toBeat.Ranks));
    }
    std::vector<Move> moves;
    GenerateMoves(known.Own, last, known.Wild, moves);
    for (const Move &move : moves) {
        if (auto candidate = Realise(view, toBeat, move)) {
            candidates.push_back(*candidate);
        }
    }
    return candidates;
}

std::vector<Play> LegalPlays(const SeatView &view) {
    std::vector<Play> plays;
    // An inconsistent view gives an empty list rather than a fallback play.
    if (!IsConsistent(view)) {
        return plays;
    }
    for (Candidate &candidate : LegalCandidates(view)) {
        plays.push_back(std::move(candidate.Cards));
    }
    return plays;
}

}  // namespace tw::bot
