// Every program answers -h and --help with its help on standard output and
// ends with status 0 without touching anything: no file, no folder, no window
// socket, no port.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <vector>

namespace {

struct Program {
    const char *path;
    const char *mentions;  // a word of its help
};

const std::vector<Program> kPrograms = {
    {TARNWICK_PATH, "--replay FILE"},   {LOBBY_PATH, "--server-port"},
    {SERVER_PATH, "--database"},        {RULES_CLI_PATH, "JSON"},
    {PICTURE_SHEET_PATH, "OUTPUT.png"},
};

// Every file and folder below the folder, hidden ones too.
QStringList Contents(const QString &folder) {
    QStringList found;
    QDirIterator entries(folder,
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        found.push_back(entries.next());
    }
    return found;
}

TEST(ProgramHelp, EveryProgramAnswersHelpAndTouchesNothing) {
    // A port the server would have to take if it started serving: held here,
    // so that an attempt fails and shows in the exit status.
    QTcpServer held;
    ASSERT_TRUE(held.listen(QHostAddress::LocalHost, 0));
    const QString port = QString::number(held.serverPort());

    for (const Program &program : kPrograms) {
        for (const QStringList &arguments : {QStringList{"--help"}, QStringList{"-h"}}) {
            SCOPED_TRACE(std::string(program.path) + " " + arguments.join(' ').toStdString());
            QTemporaryDir root;
            ASSERT_TRUE(root.isValid());
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            const std::vector<std::pair<const char *, const char *>> folders = {
                {"HOME", "home"},
                {"XDG_RUNTIME_DIR", "runtime"},
                {"XDG_CONFIG_HOME", "config"},
                {"XDG_STATE_HOME", "state"},
                {"XDG_CACHE_HOME", "cache"},
                {"XDG_DATA_HOME", "data"},
                {"TMPDIR", "tmp"}};
            for (const auto &[variable, name] : folders) {
                ASSERT_TRUE(QDir(root.path()).mkdir(name));
                environment.insert(variable, root.filePath(name));
            }
            environment.insert("QT_QPA_PLATFORM", "offscreen");
            QProcess process;
            process.setProcessEnvironment(environment);
            process.setWorkingDirectory(root.filePath("home"));
            process.start(program.path, arguments);
            ASSERT_TRUE(process.waitForStarted(30000));
            process.closeWriteChannel();
            // A program that served, listened or opened a window would not end.
            const bool ended = process.waitForFinished(30000);
            if (!ended) {
                process.kill();
                process.waitForFinished();
            }
            ASSERT_TRUE(ended);
            const QString out = QString::fromUtf8(process.readAllStandardOutput());
            const QString err = QString::fromUtf8(process.readAllStandardError());
            EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(process.exitCode(), 0) << err.toStdString();
            EXPECT_TRUE(out.contains("usage", Qt::CaseInsensitive)) << out.toStdString();
            EXPECT_TRUE(out.contains(program.mentions)) << out.toStdString();
            EXPECT_EQ(Contents(root.path()).size(), static_cast<qsizetype>(folders.size()))
                << Contents(root.path()).join('\n').toStdString();
        }
    }

    // Help among the server's other options still only prints the help.
    QProcess server;
    server.start(SERVER_PATH, {"--port", port, "--database", ":memory:", "--help"});
    ASSERT_TRUE(server.waitForFinished(30000));
    EXPECT_EQ(server.exitCode(), 0) << server.readAllStandardError().toStdString();
    EXPECT_TRUE(server.readAllStandardOutput().contains("--database"));
}

}  // namespace
