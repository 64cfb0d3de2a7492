// The bot program's protocol: a table of requests and their answers, malformed ones included,
// and requests written from seeded table-server games, answered as the server's bots decide.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <set>
#include <string>

#include "answer.h"
#include "bots.h"
#include "deck.h"
#include "notation.h"
#include "request.h"
#include "table_game.h"

namespace tw::botprogram {
namespace {

// Each row sends one request line to AnswerLine and expects an exact string, so field order,
// spacing and error wording are all pinned down.
TEST(BotProgram, AnswersEachRequestOfTheTable) {
    // `name` labels the row in failure output; `request` is the raw input line; `answer` is the
    // exact compact JSON expected back.
    struct Row {
        const char *name;
        const char *request;
        const char *answer;
    };
    const Row rows[] = {
        {"the issue's request, made consistent: the easy level's lowest straight that beats",
         R"json({"seat":1,"landlord":0,"hand":"3399TTJJQQKK22AXD","bottom":"5KA","history":["34567"],"left":[15,17,17],"legal":["","9TJQK"],"seed":7,"level":"easy"})json",
         R"json({"play":"9TJQK"})json"},
        {"the hard level's answer is the caller's only legal play",
         R"json({"seat":1,"landlord":0,"hand":"3399TTJJQQKK22AXD","bottom":"5KA","history":["34567"],"left":[15,17,17],"legal":["TJQKA"],"level":"hard"})json",
         R"json({"play":"TJQKA"})json"},
        {"a landlord who can go out does",
         R"json({"seat":0,"landlord":0,"hand":"33","bottom":"3A4","history":["3456789TJQKA","","","445566","",""],"left":[2,17,17],"level":"hard"})json",
         R"json({"play":"33"})json"},
        {"nothing beats the rocket: a pass",
         R"json({"seat":1,"landlord":0,"hand":"33445566778899TTJ","bottom":"5KA","history":["XD"],"left":[18,17,17],"level":"hard"})json",
         R"json({"play":""})json"},
        {"a wild card read as 5 makes the last pair",
         R"json({"seat":0,"landlord":0,"hand":"5*","bottom":"3A4","wild":"7","wildcount":1,"history":["3456789TJQKA","","","445566","",""],"left":[2,17,17],"level":"hard"})json",
         R"json({"play":"5*5"})json"},
        {"a wild card read as 9 makes the straight above the one on the table",
         R"json({"seat":0,"landlord":0,"hand":"TTJJQQKKAA22XD*","bottom":"5KA","wild":"9","history":["34567","4567*8",""],"left":[15,12,17],"level":"easy"})json",
         R"json({"play":"*9TJQK"})json"},
        {"the easy level calls with a strong hand",
         R"json({"request":"call","seat":0,"hand":"XD2222AAA3456789T","level":"easy"})json",
         R"json({"call":true})json"},
        {"the easy level passes with a weak hand after two passes",
         R"json({"request":"call","seat":1,"first":2,"calls":[false,false],"hand":"3334445556667778T","level":"easy"})json",
         R"json({"call":false})json"},
        {"the easy level bids 30 over a bid of 10",
         R"json({"request":"bid","seat":0,"first":2,"bids":[10],"hand":"XD2222AAA3456789T","level":"easy"})json",
         R"json({"bid":30})json"},
        {"a farmer kicks with a strong hand",
         R"json({"request":"kick","seat":2,"landlord":0,"kicks":[false],"kick":1,"hand":"XD2222AAA3456789T","bottom":"KKK","level":"easy"})json",
         R"json({"kick":true})json"},
        {"the landlord kicks back",
         R"json({"request":"kick","seat":0,"landlord":0,"kicks":[true,false],"kick":2,"hand":"XD2222AAA3456789TKKK","bottom":"KKK","level":"easy"})json",
         R"json({"kick":true})json"},
        {"a line that is not JSON", R"json(not json)json",
         R"json({"error":"not JSON: illegal value"})json"},
        {"JSON that is not an object", R"json([1,2])json",
         R"json({"error":"not a JSON object"})json"},
        {"an unknown request", R"json({"request":"fold"})json",
         R"json({"error":"request: not play, call, bid or kick"})json"},
        {"a missing hand", R"json({"seat":1,"landlord":0,"bottom":"5KA","history":["XD"]})json",
         R"json({"error":"hand: missing"})json"},
        {"an unknown card character",
         R"json({"seat":1,"landlord":0,"hand":"33Z","bottom":"5KA","history":["XD"]})json",
         R"json({"error":"hand: 'Z' is not a card (one of 3456789TJQKA2XD, * for a wild card)"})json"},
        {"a digit that is no card",
         R"json({"seat":1,"landlord":0,"hand":"333334455667788991","bottom":"5KA","history":["XD"]})json",
         R"json({"error":"hand: '1' is not a card (one of 3456789TJQKA2XD, * for a wild card)"})json"},
        {"five 3s",
         R"json({"seat":1,"landlord":0,"hand":"33333445566778899","bottom":"5KA","history":["XD"]})json",
         R"json({"error":"hand: more than 4 natural '3' in the request"})json"},
        {"more than 20 cards",
         R"json({"seat":1,"landlord":0,"hand":"3344556677889TTJJQQKK","bottom":"5KA","history":["XD"]})json",
         R"json({"error":"hand: more than 20 cards"})json"},
        {"a wild card in a game without wild cards",
         R"json({"seat":1,"landlord":0,"hand":"3344556677889TT*J","bottom":"5KA","history":["XD"]})json",
         R"json({"error":"hand: a wild card in a game without wild cards"})json"},
        {"a wild count without a wild rank",
         R"json({"seat":1,"landlord":0,"hand":"33445566778899TTJ","bottom":"5KA","history":["XD"],"wildcount":2})json",
         R"json({"error":"wildcount: given without a wild rank"})json"},
        {"an unknown level",
         R"json({"seat":1,"landlord":0,"hand":"33445566778899TTJ","bottom":"5KA","history":["XD"],"level":"expert"})json",
         R"json({"error":"level: not easy, normal or hard"})json"},
        {"a seed below zero",
         R"json({"seat":1,"landlord":0,"hand":"33445566778899TTJ","bottom":"5KA","history":["XD"],"seed":-1})json",
         R"json({"error":"seed: -1 is not within 0..4294967295"})json"},
        {"a seed that is not whole",
         R"json({"seat":1,"landlord":0,"hand":"33445566778899TTJ","bottom":"5KA","history":["XD"],"seed":1.5})json",
         R"json({"error":"seed: not a whole number"})json"},
        {"a seat out of range",
         R"json({"seat":3,"landlord":0,"hand":"33445566778899TTJ","bottom":"5KA","history":["XD"]})json",
         R"json({"error":"seat: 3 is not within 0..2"})json"},
        {"a seat that is not a number",
         R"json({"seat":"1","landlord":0,"hand":"33445566778899TTJ","bottom":"5KA","history":["XD"]})json",
         R"json({"error":"seat: not a number"})json"},
        {"a bottom of two cards",
         R"json({"seat":1,"landlord":0,"hand":"33445566778899TTJ","bottom":"5K","history":["XD"]})json",
         R"json({"error":"bottom: not three cards"})json"},
        {"not the seat's turn",
         R"json({"seat":1,"landlord":0,"hand":"33445566778899TTJ","bottom":"5KA","history":[]})json",
         R"json({"error":"seat: after this history it is seat 0's turn"})json"},
        {"a pass on the first lead",
         R"json({"seat":1,"landlord":0,"hand":"33445566778899TTJ","bottom":"5KA","history":[""]})json",
         R"json({"error":"history[0]: seat 0 passes where it must lead"})json"},
        {"a single that does not beat a pair",
         R"json({"seat":0,"landlord":0,"hand":"33445566778899TTJ","bottom":"5KA","history":["KK","A",""]})json",
         R"json({"error":"history[1]: \"A\" is no play that beats the one before it by our rules"})json"},
        {"a play that is not our rules' at all",
         R"json({"seat":2,"landlord":0,"hand":"33445566778899TTJ","bottom":"5KA","history":["KK","34"]})json",
         R"json({"error":"history[1]: \"34\" is no play that beats the one before it by our rules"})json"},
        {"counts that do not match the history",
         R"json({"seat":1,"landlord":0,"hand":"33445566778899TTJ","bottom":"5KA","history":["XD"],"left":[18,17,16]})json",
         R"json({"error":"left: not the counts the history leaves (18, 17, 17)"})json"},
        {"counts of two seats",
         R"json({"seat":1,"landlord":0,"hand":"33445566778899TTJ","bottom":"5KA","history":["XD"],"left":[18,17]})json",
         R"json({"error":"left: not the counts the history leaves (18, 17, 17)"})json"},
        // With its legal plays listed, a request that is no game by our rules still gets one.
        {"a legal play the hand does not hold",
         R"json({"seat":1,"landlord":0,"hand":"33445566778899TTJ","bottom":"5KA","history":["XD"],"legal":["","QQ"]})json",
         R"json({"play":"QQ"})json"},
        {"a hand, counts and turn that do not agree",
         R"json({"seat":1,"landlord":0,"hand":"33TJQ2D","bottom":"5KA","history":["34567","","89TJQ"],"left":[12,17,17],"wild":"","legal":["","9TJQK"],"seed":7,"level":"hard"})json",
         R"json({"play":"9TJQK"})json"},
        {"a history our rules refuse: the longest play that is no bomb",
         R"json({"seat":2,"landlord":0,"hand":"33445566778899TTJ","bottom":"5KA","history":["KK","34"],"legal":["","3333","TT","445566"]})json",
         R"json({"play":"445566"})json"},
        {"not the seat's turn, and only a pass and a bomb allowed: the pass",
         R"json({"seat":1,"landlord":0,"hand":"33445566778899TTJ","bottom":"5KA","history":[],"legal":["3333",""]})json",
         R"json({"play":""})json"},
        {"an empty legal list",
         R"json({"seat":1,"landlord":0,"hand":"33445566778899TTJ","bottom":"5KA","history":["XD"],"legal":[]})json",
         R"json({"error":"legal: no play to choose from"})json"},
        {"a legal list that is not a list",
         R"json({"seat":1,"landlord":0,"hand":"33445566778899TTJ","bottom":"5KA","history":["XD"],"legal":"33"})json",
         R"json({"error":"legal: not a list"})json"},
        {"a fifth 3 in the history",
         R"json({"seat":1,"landlord":0,"hand":"33445566778899TTJ","bottom":"5KA","history":["3333"]})json",
         R"json({"error":"history[0]: more than 4 natural '3' in the request"})json"},
        {"a wild card read as a joker",
         R"json({"seat":1,"landlord":0,"hand":"3445566889TTJJQQK","bottom":"5KA","wild":"7","history":["*X"]})json",
         R"json({"error":"history[0]: a wild card cannot be read as a joker"})json"},
        {"a wild card without its reading",
         R"json({"seat":1,"landlord":0,"hand":"34455667799TTJJQQ","bottom":"5KA","wild":"8","history":["3*"]})json",
         R"json({"error":"history[0]: a wild card without the rank it is read as"})json"},
        {"a bottom card the landlord never had",
         R"json({"seat":0,"landlord":0,"hand":"33","bottom":"222","history":["3456789TJQKA","","","445566","",""],"left":[2,17,17]})json",
         R"json({"error":"bottom: '2' is neither in the landlord's hand nor among its plays"})json"},
        {"a history after the game ended",
         R"json({"seat":1,"landlord":0,"hand":"","bottom":"3A4","history":["3456789TJQKA","","","445566","","","33"]})json",
         R"json({"error":"history: the game is over, a seat has no cards left"})json"},
        {"a call before this one",
         R"json({"request":"call","seat":0,"hand":"XD2222AAA3456789T","calls":[true]})json",
         R"json({"error":"calls[0]: a call, which ends the stage before this request"})json"},
        {"a hand of 16 cards in the landlord stage",
         R"json({"request":"call","seat":0,"hand":"XD2222AAA3456789"})json",
         R"json({"error":"hand: not 17 cards"})json"},
        {"a bid that does not top the last one",
         R"json({"request":"bid","seat":1,"bids":[20,10],"hand":"XD2222AAA3456789T"})json",
         R"json({"error":"bids[1]: does not top the bid before it"})json"},
        {"a bid after 30",
         R"json({"request":"bid","seat":0,"first":1,"bids":[0,30],"hand":"XD2222AAA3456789T"})json",
         R"json({"error":"bids[1]: 30, which ends the bidding before this request"})json"},
        {"a bid that is no multiple of ten",
         R"json({"request":"bid","seat":2,"bids":[15,0],"hand":"XD2222AAA3456789T"})json",
         R"json({"error":"bids[0]: not 0, 10, 20 or 30"})json"},
        {"a kick offered to another seat first",
         R"json({"request":"kick","seat":2,"landlord":0,"kick":1,"hand":"XD2222AAA3456789T","bottom":"KKK"})json",
         R"json({"error":"kick: after these answers seat 1 is offered level 1"})json"},
        {"no kick is offered when nobody kicked",
         R"json({"request":"kick","seat":0,"landlord":0,"kicks":[false,false],"kick":2,"hand":"XD2222AAA3456789TKKK","bottom":"KKK"})json",
         R"json({"error":"kicks: after these answers no seat is offered a kick"})json"},
        {"a landlord's bottom cards it does not hold",
         R"json({"request":"kick","seat":0,"landlord":0,"kicks":[true],"kick":2,"hand":"XD2222AAA3456789TQQQ","bottom":"KKK"})json",
         R"json({"error":"bottom: a card the landlord's hand does not hold"})json"},
    };
    // Runs every row even after a failure, because EXPECT does not abort, so one run reports every
    // mismatch.
    for (const Row &row : rows) {
        // Names the failing row in the output, since the table has no other index.
        SCOPED_TRACE(row.name);
        // Compared as plain strings: an answer with the same meaning but a different key order or
        // spacing still fails.
        EXPECT_EQ(AnswerLine(row.request), row.answer);
    }
}

TEST(BotProgram, RefusesALineLongerThanTheLimitUnread) {
    // The hand alone is kMaxRequestBytes long, and the 11 bytes of JSON around it push the line
    // over the limit.
    const std::string line = "{\"hand\":\"" + std::string(kMaxRequestBytes, '3') + "\"}";
    // The expected message spells out 65536, so this row also fixes the value of kMaxRequestBytes.
    EXPECT_EQ(AnswerLine(line), R"({"error":"the request is longer than 65536 bytes"})");
}

// The game as the program's caller would write it for the seat to act: seats counted in turn
// order (the server's seat s is the program's (3 - s) % 3), plays written by PlayText.
std::string HandText(const std::vector<rules::CardCode> &cards) {
    // A wild card is written as '*' alone; the rank it stands for is lost here. That matches the
    // "hand" field of the table above, e.g. "5*".
    std::string text;
    for (rules::CardCode card : cards) {
        // Every non-wild card maps to its rank character, so the suits of a hand cannot be
        // recovered from the text.
        text += rules::IsWild(card) ? '*' : CharOfRank(rules::RankOf(card));
    }
    return text;
}

QJsonObject RequestOf(const server::TableGame &game, int seat, int first, bot::Level level,
                      std::uint32_t seed) {
    // The seat is converted to the program's numbering. The seed is passed as a double because
    // JSON numbers are doubles, and a double holds every uint32 value up to 4294967295 exactly,
    // unlike an int.
    QJsonObject request{{"seat", LibrarySeat(seat)},
                        {"hand", QString::fromStdString(HandText(game.HandOf(seat)))},
                        {"level", QString::fromStdString(std::string(bot::LevelName(level)))},
                        {"seed", static_cast<double>(seed)}};
    // The wild fields appear only when the game has wild cards. A request without them is read as
    // a game without wild cards, which the "wild card in a game without wild cards" row refuses.
    if (game.WildCardCount() > 0) {
        request["wild"] = QString(QChar(CharOfRank(game.WildRank())));
        request["wildcount"] = game.WildCardCount();
    }
    QJsonArray calls;
    QJsonArray bids;
    QJsonArray kicks;
    // Sorts the stage answers into three lists by kind, each keeping its original order. The
    // program checks that order: bids must top each other, and a call ends the stage.
    for (const bot::StageAnswer &answer : game.StageAnswers()) {
        // A call answer stores its yes/no in Made.
        if (answer.Action == bot::StageAnswer::Kind::Call) {
            calls.append(answer.Made);
        } else if (answer.Action == bot::StageAnswer::Kind::Bid) {
            bids.append(answer.Value);
        } else {
            kicks.append(answer.Made);
        }
    }
    // Taken by reference; it stays valid only while `game` is not advanced.
    const server::Prompt &prompt = game.Pending();
    // Call and bid requests end here: there is no landlord yet, so landlord, bottom, history and
    // counts are left out.
    if (prompt.Kind == server::PromptKind::Call || prompt.Kind == server::PromptKind::Bid) {
        request["request"] = prompt.Kind == server::PromptKind::Call ? "call" : "bid";
        // `first` is the server seat that opened the landlord stage; it is converted like every
        // other seat.
        request["first"] = LibrarySeat(first);
        request["calls"] = calls;
        request["bids"] = bids;
        return request;
    }
    // From the kick stage on, the landlord and the bottom are known and are sent with every
    // request.
    request["landlord"] = LibrarySeat(game.Landlord());
    request["bottom"] = QString::fromStdString(
        HandText(std::vector<rules::CardCode>(game.Bottom().begin(), game.Bottom().end())));
    // A kick request carries the offered level and the earlier kick answers, but no play history.
    if (prompt.Kind == server::PromptKind::Kick) {
        request["request"] = "kick";
        request["kick"] = prompt.KickLevel;
        request["kicks"] = kicks;
        return request;
    }
    // One entry per turn in order, written by PlayText. The program rebuilds the game from these
    // and checks them against its rules.
    QJsonArray history;
    for (const bot::Turn &turn : game.Turns()) {
        history.append(QString::fromStdString(PlayText(turn.Move)));
    }
    // Indexed by program seat, so server seat s's count lands at LibrarySeat(s). With (3 - s) % 3,
    // server seat 1's count goes to index 2.
    QJsonArray left{0, 0, 0};
    for (int other = 0; other < 3; ++other) {
        // Uses the true card counts, so the request always passes the program's "left" check.
        left[LibrarySeat(other)] = static_cast<int>(game.HandOf(other).size());
    }
    request["history"] = history;
    request["left"] = left;
    return request;
}

std::string Compact(const QJsonObject &object) {
    // Compact output has no spaces or newlines, so it matches the answer strings the program
    // writes and can be compared byte for byte.
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

// What the library decides on the server's own view of the seat, as the program writes it.
std::string ExpectedAnswer(const server::TableGame &game, int seat, bot::Level level,
                           std::uint32_t seed) {
    // The server's view of the seat holds the true cards of every play and bottom card. The
    // program only ever sees what the request text carries.
    const bot::SeatView view = server::SeatViewOf(game, seat);
    // The pending prompt picks the decision. Every kind other than call, bid or kick, including a
    // play, falls to the default branch.
    switch (game.Pending().Kind) {
        case server::PromptKind::Call:
            return Compact({{"call", bot::DecideCall(view, level, seed)}});
        case server::PromptKind::Bid:
            return Compact({{"bid", bot::DecideBid(view, level, seed)}});
        case server::PromptKind::Kick:
            // A kick decision also needs the level being offered, which comes from the prompt.
            return Compact(
                {{"kick", bot::DecideKick(view, game.Pending().KickLevel, level, seed)}});
        default:
            return Compact(
                {{"play", QString::fromStdString(PlayText(bot::DecidePlay(view, level, seed)))}});
    }
}

// Every prompt of seeded games with and without wild cards, under both landlord stages: the
// request written from the game gets the answer the library gives on the server's view, which
// holds the true cards of every play and bottom card. The easy level decides by ranks only, so
// the answers must match exactly; a normal answer must be one of the seat's legal plays.
TEST(BotProgram, AnswersSeededGamesAsTheLibraryDoesOnTheServersView) {
    // Each row is one game setup: the landlord stage and the deal rules for the seeded deals.
    struct Row {
        const char *name;
        server::LandlordStage stage;
        server::DealRules deal;
    };
    const Row rows[] = {
        {"call stage, no wild cards", server::LandlordStage::Call, {false, 4}},
        {"points, four wild cards", server::LandlordStage::Points, {true, 4}},
        {"call stage, two wild cards", server::LandlordStage::Call, {true, 2}},
    };
    // Counts the normal-level checks actually made, so the test cannot pass by skipping all of
    // them.
    int normalChecked = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        for (std::uint32_t seed = 1; seed <= 25; ++seed) {
            // Default rules except for the stage under test.
            server::GameRules rules;
            rules.Stage = row.stage;
            // The packet sink and the log callback both drop their input; only the game state is
            // read.
            server::TableGame game(
                rules, [](int, const protocol::Packet &) {}, [](const std::string &) {});
            // The deal is seeded, so each (row, seed) pair replays the same game every run.
            server::DealRandom random(seed);
            game.Start(server::DealGame(random, row.deal), {}, seed);
            // The first prompt after Start opens the landlord stage; its seat is kept as the
            // "first" of every later call or bid request.
            const int first = game.Pending().Seat;
            // The 400-step cap ends the loop if a game never reaches a state with no pending
            // prompt.
            for (int step = 0; step < 400 && game.Pending().Kind != server::PromptKind::None;
                 ++step) {
                const int seat = game.Pending().Seat;
                SCOPED_TRACE("seed " + std::to_string(seed) + ", step " + std::to_string(step));
                // The easy level decides by ranks only, so the lost wild readings and suits do not
                // matter and the answer must match exactly.
                const QJsonObject request = RequestOf(game, seat, first, bot::Level::Easy, seed);
                // On failure, the request is printed so the case can be replayed by hand.
                EXPECT_EQ(AnswerLine(Compact(request)),
                          ExpectedAnswer(game, seat, bot::Level::Easy, seed))
                    << Compact(request);
                // Normal checks are limited to play prompts and to every seventh step, which
                // samples across the game. Only play answers have a legal list to check against.
                if (game.Pending().Kind == server::PromptKind::Play && step % 7 == 0) {
                    // The legal plays are written in the same compact form as the program's
                    // answer, so membership is a plain string lookup.
                    std::set<std::string> legal;
                    for (const bot::Play &play : bot::LegalPlays(server::SeatViewOf(game, seat))) {
                        legal.insert(Compact({{"play", QString::fromStdString(PlayText(play))}}));
                    }
                    const std::string normal =
                        AnswerLine(Compact(RequestOf(game, seat, first, bot::Level::Normal, seed)));
                    // The normal level may decide differently from the server's view, so only
                    // legality is required, not equality.
                    EXPECT_EQ(legal.count(normal), 1u) << normal;
                    ++normalChecked;
                }
                // The game always advances with the server's own easy move, so the normal answers
                // never change the game. ASSERT ends this game if the move is refused.
                ASSERT_TRUE(game.Handle(seat, server::BotMove(game, seat, bot::Level::Easy)));
            }
        }
    }
    // More than 100 checks over 75 games shows that the play prompts were actually sampled.
    EXPECT_GT(normalChecked, 100);
}

}  // namespace
}  // namespace tw::botprogram
