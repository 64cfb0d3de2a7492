// A tarnwick-server process of a test's own and its log, read line by line as
// it comes: the end-to-end tests ask the server's log what happened.
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>
#include <string>
#include <vector>

namespace tw::testing {

struct LogLine {
    QTime Time;  // null for a line without the server's time stamp
    QString Text;
};

// Milliseconds from one log time to a later one, across midnight too.
inline int MillisecondsBetween(const QTime &from, const QTime &to) {
    constexpr int kDay = 24 * 60 * 60 * 1000;
    return (from.msecsTo(to) + kDay) % kDay;
}

class ServerRun {
public:
    ServerRun(const QString &program, const QStringList &arguments) {
        process_.start(program, arguments);
    }
    ~ServerRun() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(30000);
        }
    }
    ServerRun(const ServerRun &) = delete;
    ServerRun &operator=(const ServerRun &) = delete;

    // Takes the whole lines the server has written since the last call.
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

    // The first line at or after `from` that matches, with its captures;
    // `from` moves past it.
    std::optional<QRegularExpressionMatch> Find(const QRegularExpression &pattern,
                                                std::size_t &from) const {
        for (; from < lines.size(); ++from) {
            const QRegularExpressionMatch match = pattern.match(lines[from].Text);
            if (match.hasMatch()) {
                ++from;
                return match;
            }
        }
        return std::nullopt;
    }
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

}  // namespace tw::testing
