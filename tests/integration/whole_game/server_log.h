// The questions the whole-game tests ask of the table server's verbose log:
// who answered each of a person's prompts, when, and what every seat played.
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTime>
#include <array>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "server_run.h"

namespace tw::testing {

// One prompt to the person as the server logged it, and what answered it.
struct PersonPrompt {
    QString Table;
    QString Kind;                // "call prompt", "kick offer (level 1)", "play turn"
    std::size_t AskedAt = 0;     // line index
    std::vector<QString> Moves;  // "answer: pass", "step-in: pass", ...
    std::vector<std::size_t> MovesAt;
};

// The person's prompts and their answers out of the verbose log. A prompt
// line names the seat and the prompt; the move that follows on the same table
// for the same prompt is its answer.
inline std::vector<PersonPrompt> PromptsOf(const std::vector<LogLine> &lines,
                                           const QString &loginId) {
    const QString who = "seat \\d \\(" + QRegularExpression::escape(loginId) + "\\)";
    const QRegularExpression prompt("^table (\\d+) prompt: " + who + " (.+)$");
    const QRegularExpression move("^table (\\d+) (answer|step-in|bot): " + who + " (.+): (.+)$");
    std::vector<PersonPrompt> prompts;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const QRegularExpressionMatch promptLine = prompt.match(lines[i].Text);
        const QRegularExpressionMatch moveLine = move.match(lines[i].Text);
        if (promptLine.hasMatch()) {
            prompts.push_back({promptLine.captured(1), promptLine.captured(2), i, {}, {}});
        } else if (moveLine.hasMatch()) {
            for (auto it = prompts.rbegin(); it != prompts.rend(); ++it) {
                if (it->Table == moveLine.captured(1) && it->Kind == moveLine.captured(3)) {
                    it->Moves.push_back(moveLine.captured(2) + ": " + moveLine.captured(4));
                    it->MovesAt.push_back(i);
                    break;
                }
            }
        }
    }
    return prompts;
}

// Per game and seat: the cards the seat played as the log shows its moves,
// what it held at the sheet, and whether it was the landlord.
struct SeatCards {
    int Played = 0;
    int Plays = 0;
    std::optional<int> Held;
    bool Landlord = false;
};
using GameCards = std::map<int, std::array<SeatCards, 3>>;  // game number -> seats

inline GameCards CardsOf(const std::vector<LogLine> &lines) {
    const QRegularExpression dealt("^table \\d+ game (\\d+): dealt$");
    const QRegularExpression landlord("^table \\d+ game (\\d+): seat (\\d) \\(.*\\) is landlord");
    const QRegularExpression play(
        "^table \\d+ (?:answer|step-in|bot): seat (\\d) \\(.*\\) play turn: play of (\\d+) "
        "cards? ");
    const QRegularExpression held(
        "^table \\d+ game (\\d+): seat (\\d) \\(.*\\) holds (\\d+) cards$");
    GameCards games;
    int game = 0;
    for (const LogLine &line : lines) {
        const QRegularExpressionMatch dealtLine = dealt.match(line.Text);
        const QRegularExpressionMatch landlordLine = landlord.match(line.Text);
        const QRegularExpressionMatch playLine = play.match(line.Text);
        const QRegularExpressionMatch heldLine = held.match(line.Text);
        if (dealtLine.hasMatch()) {
            game = dealtLine.captured(1).toInt();
            games[game] = {};  // a redeal starts the game's count afresh
        } else if (landlordLine.hasMatch()) {
            games[landlordLine.captured(1).toInt()][landlordLine.captured(2).toUInt()].Landlord =
                true;
        } else if (playLine.hasMatch()) {
            SeatCards &seat = games[game][playLine.captured(1).toUInt()];
            seat.Played += playLine.captured(2).toInt();
            ++seat.Plays;
        } else if (heldLine.hasMatch()) {
            games[heldLine.captured(1).toInt()][heldLine.captured(2).toUInt()].Held =
                heldLine.captured(3).toInt();
        }
    }
    return games;
}

}  // namespace tw::testing
