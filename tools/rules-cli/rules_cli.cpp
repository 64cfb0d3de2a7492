// The requests of the rules command-line tool: recognise, beats, hints, arrange, playmessage.
#include "rules_cli.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "cards/rules/arrange.h"
#include "cards/rules/compare.h"
#include "cards/rules/hint.h"
#include "cards/rules/play_message.h"
#include "cards/rules/recognise.h"

namespace tw::rules_cli {
namespace {

using nlohmann::json;
using rules::CardCode;
using rules::PlayKind;

// Longer lines are refused before parsing; no request comes near it.
constexpr std::size_t kMaxLineBytes = 64 * 1024;
// The highest PlayKind number a request may name; Kind() refuses any number above it.
constexpr int kHighestKind = 13;

// Every request error is thrown as this type, and HandleLine catches only this type, so its
// message becomes the {"error": ...} answer.
class Malformed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Checks only that the key is present and returns a reference into the object; each caller checks
// the value's type.
const json &Member(const json &object, const char *key) {
    const auto found = object.find(key);
    if (found == object.end()) {
        throw Malformed(std::string("missing \"") + key + "\"");
    }
    return *found;
}

// Any key outside the list is refused, so a misspelt member fails the request instead of being
// ignored; each handler lists "op" because the dispatch key stays in the object.
void OnlyMembers(const json &object, std::initializer_list<std::string_view> allowed) {
    for (const auto &item : object.items()) {
        if (std::find(allowed.begin(), allowed.end(), item.key()) == allowed.end()) {
            throw Malformed("unknown member \"" + item.key() + "\"");
        }
    }
}

// Takes JSON integers only, so floats, strings and booleans are refused, and checks them against
// an inclusive range.
std::int64_t Integer(const json &value, const char *what, std::int64_t lowest,
                     std::int64_t highest) {
    std::int64_t number = 0;
    // Unsigned values above the range become highest + 1 so the range check below refuses them;
    // for example, with highest 13, the value 18446744073709551615 becomes 14 and gets "must be in
    // 0..13" instead of wrapping to a negative number.
    if (value.is_number_unsigned()) {
        const auto unsignedNumber = value.get<std::uint64_t>();
        number = unsignedNumber > static_cast<std::uint64_t>(highest)
                     ? highest + 1
                     : static_cast<std::int64_t>(unsignedNumber);
    } else if (value.is_number_integer()) {
        number = value.get<std::int64_t>();
    } else {
        throw Malformed(std::string(what) + " must be an integer");
    }
    if (number < lowest || number > highest) {
        throw Malformed(std::string(what) + " must be in " + std::to_string(lowest) + ".." +
                        std::to_string(highest));
    }
    return number;
}

// Returns the same value after the checks, capping the entry count before any element is read.
const json &Array(const json &value, const char *what, std::size_t most) {
    if (!value.is_array()) {
        throw Malformed(std::string(what) + " must be an array");
    }
    if (value.size() > most) {
        throw Malformed(std::string(what) + " holds more than " + std::to_string(most) +
                        " entries");
    }
    return value;
}

std::vector<CardCode> Cards(const json &value, const char *what) {
    std::vector<CardCode> cards;
    for (const json &card : Array(value, what, rules::kMaxCards)) {
        // The top bit of a card value is always clear.
        cards.push_back(static_cast<CardCode>(Integer(card, "a card", 0, 0x7FFFFFFF)));
    }
    return cards;
}

// Each rank must lie from kLowestRank through kBigJokerRank inclusive, with at most kMaxCards of
// them.
std::vector<std::int16_t> Ranks(const json &value, const char *what) {
    std::vector<std::int16_t> ranks;
    for (const json &rank : Array(value, what, rules::kMaxCards)) {
        ranks.push_back(static_cast<std::int16_t>(
            Integer(rank, "a rank", rules::kLowestRank, rules::kBigJokerRank)));
    }
    return ranks;
}

PlayKind Kind(const json &value, const char *what) {
    return static_cast<PlayKind>(Integer(value, what, 0, kHighestKind));
}

// Integer() takes a single range, so the gap between 0 and kLowestRank is refused by a second
// check; a value of 1 passes Integer() and is refused here.
int WildRank(const json &object) {
    const auto rank =
        static_cast<int>(Integer(Member(object, "wildRank"), "wildRank", 0, rules::kTwoRank));
    if (rank != 0 && rank < rules::kLowestRank) {
        throw Malformed("wildRank must be 0 or in 3..15");
    }
    return rank;
}

// Copies only the first count rows, so unused rows of a fixed table never reach the answer.
json Rows(const rules::Reading *rows, int count) {
    json list = json::array();
    for (int i = 0; i < count; ++i) {
        list.push_back(rows[i]);
    }
    return list;
}

// Members are read in a fixed order, and the first one that fails decides the error message;
// RecognisePlay fills the table, and the answer carries its mask and the filled rows.
json Recognise(const json &request) {
    OnlyMembers(request, {"op", "kindToBeat", "wildCardCount", "wildRank", "cards"});
    const rules::RecogniseContext context{
        Kind(Member(request, "kindToBeat"), "kindToBeat"),
        static_cast<int>(
            Integer(Member(request, "wildCardCount"), "wildCardCount", 0, rules::kMaxWildCards)),
        WildRank(request)};
    const std::vector<CardCode> cards = Cards(Member(request, "cards"), "cards");
    rules::ReadingTable table;
    const rules::KindMask mask = rules::RecognisePlay(context, cards, table);
    return {{"mask", mask}, {"readings", Rows(table.rows.data(), table.count)}};
}

// One side of a comparison: the kind of play and the ranks it holds.
struct Play {
    PlayKind kind;
    std::vector<std::int16_t> ranks;
};

// Both "kind" and "ranks" must be present, and no other member is allowed.
Play PlayOf(const json &value, const char *what) {
    if (!value.is_object()) {
        throw Malformed(std::string(what) + " must be an object");
    }
    OnlyMembers(value, {"kind", "ranks"});
    return {Kind(Member(value, "kind"), "kind"), Ranks(Member(value, "ranks"), "ranks")};
}

// The answer is whatever BeatsPlay returns for mine against last, stored under "beats".
json Beats(const json &request) {
    OnlyMembers(request, {"op", "mine", "last"});
    const Play mine = PlayOf(Member(request, "mine"), "mine");
    const Play last = PlayOf(Member(request, "last"), "last");
    return {{"beats", rules::BeatsPlay(mine.ranks, mine.kind, last.ranks, last.kind)}};
}

json Hints(const json &request) {
    OnlyMembers(request, {"op", "kindToBeat", "countToBeat", "ranksToBeat", "hand", "wildRank"});
    const PlayKind kind = Kind(Member(request, "kindToBeat"), "kindToBeat");
    const auto count = static_cast<std::size_t>(
        Integer(Member(request, "countToBeat"), "countToBeat", 0, rules::kMaxCards));
    const std::vector<std::int16_t> ranks = Ranks(Member(request, "ranksToBeat"), "ranksToBeat");
    // The count and the list must agree; for example, countToBeat 2 with ranksToBeat [5] is
    // refused.
    if (ranks.size() != count) {
        throw Malformed("ranksToBeat must hold countToBeat ranks");
    }
    const std::vector<CardCode> hand = Cards(Member(request, "hand"), "hand");
    rules::HintTable table;
    // WildRank is read only after the hand, so a bad hand is reported before a bad wildRank.
    rules::BuildHints(kind, ranks, hand, WildRank(request), table);
    return {{"candidates", Rows(table.rows.data(), table.count)}};
}

json Arrange(const json &request) {
    OnlyMembers(request, {"op", "how", "wildApart", "cards"});
    const json &how = Member(request, "how");
    // Comparing a JSON value with a string literal is false for any non-string, so a number or
    // null for "how" is refused here as well.
    if (how != "rank" && how != "group") {
        throw Malformed("how must be \"rank\" or \"group\"");
    }
    const json &wildApart = Member(request, "wildApart");
    if (!wildApart.is_boolean()) {
        throw Malformed("wildApart must be true or false");
    }
    // The cards are reordered in place, and the answer carries them back in their new order.
    std::vector<CardCode> cards = Cards(Member(request, "cards"), "cards");
    if (how == "rank") {
        rules::ArrangeByRank(cards, wildApart.get<bool>());
    } else {
        rules::ArrangeByGroup(cards, wildApart.get<bool>());
    }
    return {{"cards", cards}};
}

// Turns each failure of AssignPlayCards into the text of the error answer.
const char *StatusText(rules::PlayCardsStatus status) {
    switch (status) {
        case rules::PlayCardsStatus::Ok:
            return "ok";
        case rules::PlayCardsStatus::NoCards:
            return "no selected cards";
        case rules::PlayCardsStatus::TooManyCards:
            return "too many selected cards";
        case rules::PlayCardsStatus::CardMissing:
            return "the selected cards do not fit the reading";
        case rules::PlayCardsStatus::TooManyWildCards:
            return "more than four wild cards";
        case rules::PlayCardsStatus::WildReadingOffScale:
            return "a wild card would stand for a rank outside 3..15";
    }
    // Reached only for a value that matches no enumerator.
    return "unknown failure";
}

// Needs a reading of exactly kReadingEntries integers, each within the int16 range, plus the
// selected cards.
json PlayMessage(const json &request) {
    OnlyMembers(request, {"op", "reading", "selected"});
    const json &entries = Member(request, "reading");
    if (!entries.is_array() || entries.size() != rules::kReadingEntries) {
        throw Malformed("reading must be an array of 25 integers");
    }
    rules::Reading reading{};
    for (std::size_t i = 0; i < reading.size(); ++i) {
        reading[i] =
            static_cast<std::int16_t>(Integer(entries[i], "a reading entry", INT16_MIN, INT16_MAX));
    }
    const std::vector<CardCode> selected = Cards(Member(request, "selected"), "selected");
    const rules::PlayCards play = rules::AssignPlayCards(reading, selected);
    // Any status other than Ok is answered as a request error that carries the status text.
    if (play.status != rules::PlayCardsStatus::Ok) {
        throw Malformed(StatusText(play.status));
    }
    json ids = json::array();
    // Only the first count ids and wildCount records are sent; the rest of the fixed arrays are
    // left out.
    for (int p = 0; p < play.count; ++p) {
        ids.push_back(play.cardIds[static_cast<std::size_t>(p)]);
    }
    json records = json::array();
    for (int i = 0; i < play.wildCount; ++i) {
        records.push_back(play.wildRecords[static_cast<std::size_t>(i)]);
    }
    return {{"ids", ids}, {"wildRecords", records}};
}

// Refusing long lines before parsing bounds the parser's work on each line.
json Answer(std::string_view line) {
    if (line.size() > kMaxLineBytes) {
        throw Malformed("line longer than " + std::to_string(kMaxLineBytes) + " bytes");
    }
    json request;
    try {
        request = json::parse(line);
    } catch (const json::parse_error &error) {
        // The error reports only the byte position that the parser gives.
        throw Malformed("malformed JSON at byte " + std::to_string(error.byte));
    }
    if (!request.is_object()) {
        throw Malformed("a request must be a JSON object");
    }
    // A missing or non-string "op" matches none of the names and ends in an error.
    const json &op = Member(request, "op");
    if (op == "recognise") {
        return Recognise(request);
    }
    if (op == "beats") {
        return Beats(request);
    }
    if (op == "hints") {
        return Hints(request);
    }
    if (op == "arrange") {
        return Arrange(request);
    }
    if (op == "playmessage") {
        return PlayMessage(request);
    }
    throw Malformed("unknown op");
}

}  // namespace

// Strips one trailing carriage return so that input with CRLF line ends parses the same way.
std::string HandleLine(std::string_view line) {
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    try {
        return Answer(line).dump();
    } catch (const Malformed &error) {
        // The error text can echo a member name taken from the input; the replace handler puts
        // U+FFFD in place of invalid UTF-8 instead of throwing during dump.
        return json{{"error", error.what()}}.dump(-1, ' ', false, json::error_handler_t::replace);
    }
}

}  // namespace tw::rules_cli
