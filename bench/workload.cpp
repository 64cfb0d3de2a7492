// Reading the workload files: card ids 0..53 become card values, kinds of play become PlayKinds.
#include "workload.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace tw::bench {
namespace {

using nlohmann::json;

// Card id (rank - 3) * 4 + suit for ranks 3..15, 52 the small joker, 53 the big joker; every
// card of the record's wild rank is wild.
rules::CardCode CardOf(int id, int wildRank) {
    // An id outside 0..53 throws and aborts the whole load.
    if (id < 0 || id > 53) {
        throw std::runtime_error("card id out of range");
    }
    if (id >= 52) {
        // Ids 52 and 53 get wild flag 0 and suit mask 1, so jokers are never wild whatever the
        // record's wild rank.
        return rules::MakeCard(id, 0, id == 52 ? rules::kSmallJokerRank : rules::kBigJokerRank, 1);
    }
    // The rank is id / 4 counted up from kLowestRank, and the suit bit is 1 << (id % 4). For
    // example, id 45 gives rank kLowestRank + 11 and suit bit 2.
    const int rank = id / 4 + rules::kLowestRank;
    return rules::MakeCard(id, rank == wildRank ? 1 : 0, rank, 1 << (id % 4));
}

// A null wild_rank becomes 0. A missing key throws from at().
int WildRankOf(const json &record) {
    const json &rank = record.at("wild_rank");
    return rank.is_null() ? 0 : rank.get<int>();
}

// Natural cards first, then wild cards: the order in which the client passes a selection.
std::uint8_t AppendCards(const json &ids, int wildRank, std::vector<rules::CardCode> &cards) {
    // The check runs before anything is appended, so an oversized record leaves the array
    // untouched before the throw.
    if (ids.size() > static_cast<std::size_t>(rules::kMaxCards)) {
        throw std::runtime_error("more than 20 cards in a record");
    }
    // Two passes over the ids: naturals in file order first, then wilds in file order. Each id is
    // converted in both passes but appended in only one.
    for (bool wild : {false, true}) {
        for (const json &id : ids) {
            const rules::CardCode card = CardOf(id.get<int>(), wildRank);
            if (rules::IsWild(card) == wild) {
                cards.push_back(card);
            }
        }
    }
    // Every id lands in exactly one pass, so ids.size() is the number appended.
    return static_cast<std::uint8_t>(ids.size());
}

template <typename Each>
void ForEachLine(const std::string &path, Each each) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    std::string line;
    // Each line must be one whole JSON document. A malformed or empty line throws from json::parse
    // and stops the load.
    while (std::getline(in, line)) {
        each(json::parse(line));
    }
}

rules::PlayKind KindOf(const std::string &name) {
    // Built once on first call. Both "trio_single" and "plane_wings" map to TripleWithSingle.
    static const std::map<std::string, rules::PlayKind> kinds = {
        {"single", rules::PlayKind::Single},
        {"pair", rules::PlayKind::Pair},
        {"straight", rules::PlayKind::Straight},
        {"pairrun", rules::PlayKind::PairRun},
        {"trio_single", rules::PlayKind::TripleWithSingle},
        {"plane_wings", rules::PlayKind::TripleWithSingle},
        {"four_two", rules::PlayKind::FourWithTwo},
        {"bomb", rules::PlayKind::HardBomb},
        {"rocket", rules::PlayKind::Rocket},
    };
    const auto found = kinds.find(name);
    if (found == kinds.end()) {
        throw std::runtime_error("unknown kind to beat " + name);
    }
    return found->second;
}

}  // namespace

SelectionWorkload LoadSelections(const std::string &path) {
    SelectionWorkload workload;
    ForEachLine(path, [&](const json &record) {
        SelectionRecord selection;
        selection.wildRank = static_cast<std::uint8_t>(WildRankOf(record));
        // The offset is the array size before this record's cards are appended, so each record
        // indexes its own slice of the shared array.
        selection.first = static_cast<std::uint32_t>(workload.cards.size());
        selection.count = AppendCards(record.at("cards"), selection.wildRank, workload.cards);
        workload.records.push_back(selection);
    });
    return workload;
}

HintWorkload LoadHints(const std::string &path) {
    HintWorkload workload;
    ForEachLine(path, [&](const json &record) {
        HintRecord hint;
        hint.wildRank = static_cast<std::uint8_t>(WildRankOf(record));
        hint.kind = KindOf(record.at("beat_kind").get<std::string>());
        hint.firstCard = static_cast<std::uint32_t>(workload.cards.size());
        hint.cardCount = AppendCards(record.at("hand"), hint.wildRank, workload.cards);
        hint.firstRank = static_cast<std::uint32_t>(workload.ranks.size());
        for (const json &rank : record.at("beat_ranks")) {
            workload.ranks.push_back(rank.get<std::int16_t>());
        }
        // The count is the number of beat_ranks just appended, narrowed to uint8.
        hint.rankCount = static_cast<std::uint8_t>(workload.ranks.size() - hint.firstRank);
        workload.records.push_back(hint);
    });
    return workload;
}

}  // namespace tw::bench
