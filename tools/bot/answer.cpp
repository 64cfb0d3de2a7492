// Parses a request, dispatches on its kind and writes the answer as one line of JSON.
#include "answer.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "json_fields.h"
#include "legal_choice.h"
#include "notation.h"
#include "play_view.h"
#include "stage_view.h"

namespace tw::botprogram {

namespace {

// Compact output holds the whole object on one line, so the line-per-answer output that AnswerLine
// promises holds for every answer.
std::string Line(const QJsonObject &object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

// A request without a "request" field counts as a play. A "request" that is present but not a
// string makes Text throw a RequestError, which AnswerLine turns into an error line.
QJsonObject Answer(const JsonFields &fields) {
    const std::string request = fields.Text("request").value_or("play");
    if (request == "play") {
        try {
            const PlayRequest play = ReadPlayRequest(fields);
            const bot::Play decided = bot::DecidePlay(play.View, play.Game.Level, play.Game.Seed);
            // When the caller lists legal plays, the answer must be one of them, so ChooseLegal
            // maps the decision onto that list. Otherwise the decision is written in our own play
            // notation.
            const std::string text = play.Legal
                                         ? ChooseLegal(play.View, decided, *play.Legal, play.Game)
                                         : PlayText(decided);
            return {{"play", QString::fromStdString(text)}};
        } catch (const RequestError &) {
            // A caller that lists what may be played gets one of those plays, even when the
            // rest does not add up as a game by our rules.
            if (const std::optional<std::string> chosen = ChooseLegalUnseen(fields)) {
                return {{"play", QString::fromStdString(*chosen)}};
            }
            // There is no usable legal list, so the original error goes on to AnswerLine and its
            // message becomes the error answer.
            throw;
        }
    }
    if (request == "call") {
        const StageRequest call = ReadCallRequest(fields);
        return {{"call", bot::DecideCall(call.View, call.Game.Level, call.Game.Seed)}};
    }
    if (request == "bid") {
        const StageRequest bid = ReadBidRequest(fields);
        return {{"bid", bot::DecideBid(bid.View, bid.Game.Level, bid.Game.Seed)}};
    }
    if (request == "kick") {
        const StageRequest kick = ReadKickRequest(fields);
        return {
            {"kick", bot::DecideKick(kick.View, kick.KickLevel, kick.Game.Level, kick.Game.Seed)}};
    }
    // Any other value, including an empty string, is refused with a message that names the four
    // kinds.
    throw RequestError("request: not play, call, bid or kick");
}

}  // namespace

std::string AnswerLine(std::string_view line) {
    // The size check comes before parsing, so an oversized line never reaches the JSON parser.
    if (line.size() > kMaxRequestBytes) {
        return Line({{"error", "the request is longer than 65536 bytes"}});
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray(line.data(), static_cast<qsizetype>(line.size())), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        return Line({{"error", "not JSON: " + parseError.errorString()}});
    }
    // Arrays and scalars parse without error but have no named fields to read.
    if (!document.isObject()) {
        return Line({{"error", "not a JSON object"}});
    }
    // Only RequestError becomes an {"error":...} line here. Other exceptions are not caught in
    // this function.
    try {
        return Line(Answer(JsonFields(document.object())));
    } catch (const RequestError &error) {
        return Line({{"error", QString::fromStdString(error.what())}});
    }
}

}  // namespace tw::botprogram
