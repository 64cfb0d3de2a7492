// Matching the caller's legal plays with the bot's decision and our own legal plays.
#include "legal_choice.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

#include "json_fields.h"
#include "notation.h"
#include "play_reading.h"

namespace tw::botprogram {

namespace {

// A play compared without suits: (wild, rank read as) of each card, sorted.
using PlayKey = std::vector<std::pair<bool, int>>;

// Each card is keyed by whether it is wild and by the rank it is read as, so a wild card stands as
// the rank it plays. The loop stops at the shorter of Cards and Ranks. Sorting makes the key
// ignore card order.
PlayKey KeyOf(const bot::Play &play) {
    PlayKey key;
    for (std::size_t p = 0; p < play.Cards.size() && p < play.Ranks.size(); ++p) {
        key.emplace_back(rules::IsWild(play.Cards[p]), play.Ranks[p]);
    }
    std::sort(key.begin(), key.end());
    return key;
}

// A written wild card is keyed by its ReadAs rank and a natural one by its Rank, matching the
// bot's key. For example, "55*5" and the bot's pair of 5s plus a wild card read as 5 give equal
// keys.
PlayKey KeyOf(const std::vector<WrittenCard> &written) {
    PlayKey key;
    for (const WrittenCard &card : written) {
        key.emplace_back(card.Wild, card.Wild ? card.ReadAs : card.Rank);
    }
    std::sort(key.begin(), key.end());
    return key;
}

// Whether the hand holds every card of the play (by rank, wild cards by number).
bool HandHolds(const std::vector<rules::CardCode> &hand, const std::vector<WrittenCard> &written) {
    // The hand is counted by actual rank, so wild cards fall under the game's wild rank, which is
    // the Rank a written wild card carries. For example, a hand with one 7 against a written "77"
    // drives the count to -1 and fails.
    std::map<std::pair<bool, int>, int> held;
    for (rules::CardCode card : hand) {
        ++held[{rules::IsWild(card), rules::RankOf(card)}];
    }
    for (const WrittenCard &card : written) {
        if (--held[{card.Wild, card.Rank}] < 0) {
            return false;
        }
    }
    return true;
}

// A play the caller allows that our rules do not read: a bomb when it is four of one rank or
// the two jokers.
bool LooksLikeBomb(const PlayKey &key) {
    // Jokers cannot be wild, and the key is sorted, so a joker pair has the small joker first.
    if (key.size() == 2) {
        return key[0].second == rules::kSmallJokerRank && key[1].second == rules::kBigJokerRank;
    }
    // All four cards must be read as one rank, so wild cards read as that rank count toward the
    // bomb.
    return key.size() == 4 && std::all_of(key.begin(), key.end(), [&](const auto &card) {
               return card.second == key[0].second;
           });
}

}  // namespace

std::optional<std::string> ChooseLegalUnseen(const JsonFields &fields) {
    std::optional<std::vector<std::string>> legal;
    int wildRank = 0;
    // An error in the game fields still leaves a list that was read, so it is used with wildRank
    // 0. Any '*' entry then fails to read and ranks as unreadable.
    try {
        legal = fields.TextList("legal", kMaxLegalPlays);
        wildRank = ReadGameFields(fields).WildRank;
    } catch (const RequestError &) {
        // The legal list itself could not be read, so there is nothing to choose from.
        if (!legal) {
            return std::nullopt;
        }
    }
    if (!legal || legal->empty()) {
        return std::nullopt;
    }
    // (unreadable, bomb or pass, pass before a bomb, fewer cards, highest rank): lowest wins.
    using Rank = std::tuple<int, int, int, int, int>;
    std::size_t best = 0;
    Rank bestRank{};
    for (std::size_t entry = 0; entry < legal->size(); ++entry) {
        // This starting value marks the entry unreadable. Its leading 1 sorts it after every entry
        // that reads.
        Rank rank{1, 0, 0, 0, 0};
        try {
            const PlayKey key = KeyOf(ReadPlayText((*legal)[entry], wildRank, "legal"));
            int highest = 0;
            for (const auto &card : key) {
                highest = std::max(highest, card.second);
            }
            const bool pass = key.empty();
            const bool bomb = LooksLikeBomb(key);
            // Take the entries "", "33", "4444" and "567". The pass gives {0,1,0,0,...}, "4444"
            // gives {0,1,1,-4,...}, "33" gives {0,0,1,-2,...} and "567" gives {0,0,1,-3,...}. So
            // "567" wins: it is the longest non-bomb, and the highest rank breaks ties.
            rank = {0, pass || bomb ? 1 : 0, pass ? 0 : 1, -static_cast<int>(key.size()), highest};
        } catch (const RequestError &) {
        }
        // The comparison is strict, so among equal ranks the earliest entry wins.
        if (entry == 0 || rank < bestRank) {
            best = entry;
            bestRank = rank;
        }
    }
    // The entry is returned exactly as the caller wrote it.
    return (*legal)[best];
}

std::string ChooseLegal(const bot::SeatView &view, const bot::Play &decided,
                        const std::vector<std::string> &legal, const GameFields &game) {
    // Every entry is read and checked against the hand before any is chosen.
    std::vector<PlayKey> keys;
    // Unlike ChooseLegalUnseen, an unreadable entry or one the hand cannot cover aborts the whole
    // answer with a RequestError.
    for (std::size_t entry = 0; entry < legal.size(); ++entry) {
        const std::string field = "legal[" + std::to_string(entry) + "]";
        const auto written = ReadPlayText(legal[entry], game.WildRank, field);
        if (!HandHolds(view.Hand, written)) {
            throw RequestError(field + ": \"" + legal[entry] + "\" is not in the hand");
        }
        keys.push_back(KeyOf(written));
    }
    const PlayKey decidedKey = KeyOf(decided);
    const auto listed = std::find(keys.begin(), keys.end(), decidedKey);
    // The match uses the suitless key, and the answer is the caller's own spelling of the play.
    if (listed != keys.end()) {
        return legal[static_cast<std::size_t>(listed - keys.begin())];
    }
    // Our own legal plays give each entry its kind: whether it is a bomb, and whether it matches
    // the decision's kind.
    const std::vector<bot::Play> ours = bot::LegalPlays(view);
    using Rank = std::tuple<int, int, int, int, int, int>;
    std::size_t best = 0;
    Rank bestRank{};
    for (std::size_t entry = 0; entry < keys.size(); ++entry) {
        const PlayKey &key = keys[entry];
        const auto known = std::find_if(ours.begin(), ours.end(),
                                        [&](const bot::Play &play) { return KeyOf(play) == key; });
        const bool pass = key.empty();
        // Our rules decide whether a play we know is a bomb. For an entry we do not know, the
        // shape guess stands in.
        const bool bomb = known != ours.end() ? IsBombKind(known->Kind) : LooksLikeBomb(key);
        const bool decidedShape = !pass && !decided.IsPass() && known != ours.end() &&
                                  known->Kind == decided.Kind &&
                                  known->Cards.size() == decided.Cards.size();
        int highest = 0;
        for (const auto &card : key) {
            highest = std::max(highest, card.second);
        }
        // The order is: play out the whole hand, then match the decision's kind and size, then
        // pass, then a non-bomb, then the lowest highest rank, then more cards. For example, if
        // the decision is a pair of 9s that is not listed, then among "", "TT", "JJ" and "5555"
        // the pair "TT" wins, because it has the decided shape and the lower rank.
        const Rank rank{key.size() == view.Hand.size() ? 0 : 1,
                        decidedShape ? 0 : 1,
                        pass ? 0 : 1,
                        bomb ? 1 : 0,
                        highest,
                        -static_cast<int>(key.size())};
        // The comparison is strict, so among equal ranks the earliest entry wins.
        if (entry == 0 || rank < bestRank) {
            best = entry;
            bestRank = rank;
        }
    }
    return legal[best];
}

}  // namespace tw::botprogram
