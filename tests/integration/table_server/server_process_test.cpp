// The tarnwick-server program as scripts start it.
#include <gtest/gtest.h>

#include <QProcess>

namespace {

struct ProcessRun {
    int exitCode = -1;
    QString out;
    QString err;
};

ProcessRun RunServer(const QStringList &arguments) {
    QProcess process;
    process.start(SERVER_PATH, arguments);
    ProcessRun run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

TEST(ServerProcess, SimulatePrintsOneSummaryLineAndSucceeds) {
    const ProcessRun run = RunServer({"--simulate", "40", "--seed", "3", "--stage", "points"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith("40 games, 40 finished")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("cards conserved"));
    EXPECT_TRUE(run.out.contains("sheets consistent"));
    EXPECT_EQ(run.out.count('\n'), 1);
    // The same seed gives the same games.
    EXPECT_EQ(RunServer({"--simulate", "40", "--seed", "3", "--stage", "points"}).out, run.out);
}

TEST(ServerProcess, BadOptionsExitWithUsage) {
    for (const QStringList &arguments :
         {QStringList{"--stage", "auction"}, QStringList{"--wild-count", "5"}, QStringList{"--refuse-login", "3"},
          QStringList{"--drop-seat-at", "never"}, QStringList{"--first-pane", QString(101, 'a')}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const ProcessRun run = RunServer(arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains("--")) << run.err.toStdString();
    }
}

}  // namespace
