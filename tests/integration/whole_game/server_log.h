// A tarnwick-server process of a test's own and its verbose log, read line by
// line as it comes, with the questions the whole-game tests ask of it: who
// answered each of a person's prompts, when, and what every seat played.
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

namespace tw::testing {

struct LogLine {
    QTime Time;
    QString Text;
};

// Milliseconds from one log time to a later one, across midnight too.
inline int MillisecondsBetween(const QTime &from, const QTime &to) {
    constexpr int kDay = 24 * 60 * 60 * 1000;
    return (from.msecsTo(to) + kDay) % kDay;
}

class ServerRun {
public:
    explicit ServerRun(const QStringList &arguments) {
        process_.start(TABLE_SERVER_PATH, QStringList{"--port", "0", "--bot-fill", "0",
                                                      "--database", ":memory:", "--verbose"} +
                                              arguments);
    }
    ~ServerRun() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(30000);
        }
    }
    ServerRun(const ServerRun &) = delete;
    ServerRun &operator=(const ServerRun &) = delete;

    void Read() {
        pending_ += QString::fromUtf8(process_.readAllStandardError());
        static const QRegularExpression shape(
            "^(\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d) tarnwick-server: (.*)$");
        qsizetype end = 0;
        while ((end = pending_.indexOf('\n')) >= 0) {
            const QString line = pending_.left(end);
            pending_.remove(0, end + 1);
            const QRegularExpressionMatch match = shape.match(line);
            if (match.hasMatch()) {
                lines.push_back(
                    {QTime::fromString(match.captured(1), "HH:mm:ss.zzz"), match.captured(2)});
            } else {
                lines.push_back({QTime(), line});
            }
        }
    }
    std::optional<int> Port() const {
        static const QRegularExpression listening("^listening on 127\\.0\\.0\\.1:(\\d+)$");
        for (const LogLine &line : lines) {
            const QRegularExpressionMatch match = listening.match(line.Text);
            if (match.hasMatch()) {
                return match.captured(1).toInt();
            }
        }
        return std::nullopt;
    }
    bool Ended() const { return process_.state() == QProcess::NotRunning; }

    // Indexes of the lines that match, in log order.
    std::vector<std::size_t> Matching(const QRegularExpression &pattern) const {
        std::vector<std::size_t> found;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (pattern.match(lines[i].Text).hasMatch()) {
                found.push_back(i);
            }
        }
        return found;
    }
    std::size_t CountOf(const QRegularExpression &pattern) const {
        return Matching(pattern).size();
    }
    std::string Transcript() const {
        std::string text;
        for (const LogLine &line : lines) {
            text += line.Time.toString("HH:mm:ss.zzz").toStdString() + " " +
                    line.Text.toStdString() + "\n";
        }
        return text;
    }

    std::vector<LogLine> lines;

private:
    QProcess process_;
    QString pending_;
};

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
