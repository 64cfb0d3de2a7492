// The fields every request shares.
#include "request.h"

#include "notation.h"

namespace tw::botprogram {

// An empty "wild" counts as absent and means no wild cards. "wildcount" is accepted only alongside
// a wild rank and defaults to 4.
GameFields ReadGameFields(const JsonFields &fields) {
    GameFields game;
    const std::string wild = fields.Text("wild").value_or("");
    if (!wild.empty()) {
        const int rank = wild.size() == 1 ? RankOfChar(wild[0]) : 0;
        // Refuses text that is not exactly one character, and the characters whose ranks lie above
        // the two's.
        if (rank == 0 || rank > rules::kTwoRank) {
            // Only the first 8 characters of the bad text are echoed.
            throw RequestError("wild: \"" + wild.substr(0, 8) +
                               "\" is not one rank character of 3456789TJQKA2");
        }
        game.WildRank = rank;
        game.WildCount = static_cast<int>(fields.Integer("wildcount", 1, 4).value_or(4));
    } else if (fields.Has("wildcount")) {
        throw RequestError("wildcount: given without a wild rank");
    }
    if (const auto level = fields.Text("level")) {
        const auto parsed = bot::ParseLevel(*level);
        if (!parsed) {
            throw RequestError("level: not easy, normal or hard");
        }
        game.Level = *parsed;
    }
    // Any 32-bit value is a valid seed; it is 1 when the field is absent.
    game.Seed = static_cast<std::uint32_t>(fields.Integer("seed", 0, 0xFFFFFFFFll).value_or(1));
    return game;
}

}  // namespace tw::botprogram
