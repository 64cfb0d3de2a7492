// The statistics window on the real SQLite store in a test folder: it shows
// the player's figures and pictures, asks before a reset and then clears
// that player's games only, and says so when the store cannot be read.
#include "app/statistics_window.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <string>

#include "app/replay_bar.h"
#include "app/statistics_charts.h"
#include "client/texts.h"
#include "platform/qt/qt_statistics_store.h"
#include "qt_test_support.h"

namespace tw::testing {
namespace {

// A player's label reads as the name it is, never as markup.
const std::string kPlayer = "<b>ann</b>";

platform::GameResult Game(bool landlord, bool won, std::int64_t gold) {
    platform::GameResult game;
    game.LoginId = kPlayer;
    game.Landlord = landlord;
    game.Won = won;
    game.Gold = gold;
    game.LengthMs = 150000;
    return game;
}

class StatisticsWindowTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    std::string Path() const { return (folder_.path() + "/statistics.sqlite").toStdString(); }

    // The value shown beside a figure's name.
    static QString ValueOf(const app::StatisticsWindow &window, const char *name) {
        for (const app::StatisticsWindow::FigureLine &line : window.Figures()) {
            if (line.Name->text() == QString::fromUtf8(name)) {
                return line.Value->text();
            }
        }
        return QStringLiteral("(no such figure)");
    }

    // Answers the question the reset button asks.
    static void ClickResetAndAnswer(app::StatisticsWindow &window,
                                    QMessageBox::StandardButton answer) {
        QTest::mouseClick(&window.ResetButton(), Qt::LeftButton);
        QMessageBox *question = window.PendingQuestion();
        ASSERT_NE(question, nullptr) << "the reset did not ask first";
        ASSERT_TRUE(RunUntil([question] { return question->isVisible(); }));
        question->button(answer)->click();
        ASSERT_TRUE(RunUntil([&window] { return window.PendingQuestion() == nullptr; }));
    }

    QTemporaryDir folder_;
};

TEST_F(StatisticsWindowTest, ShowsTheFiguresAndAsksBeforeAResetOfThatPlayer) {
    platform::qt::QtStatisticsStore store([this] { return Path(); }, {});
    ASSERT_TRUE(store.AddGame(Game(true, true, 120)));
    ASSERT_TRUE(store.AddGame(Game(false, true, 30)));
    ASSERT_TRUE(store.AddGame(Game(false, false, -60)));
    platform::GameResult practice = Game(true, true, 500);
    practice.Practice = true;
    ASSERT_TRUE(store.AddGame(practice));
    platform::GameResult other = Game(true, true, 10);
    other.LoginId = "bob";
    ASSERT_TRUE(store.AddGame(other));

    app::StatisticsWindow window(store, kPlayer);
    window.show();
    ASSERT_TRUE(RunUntil([&window] { return window.isVisible(); }));

    const auto text = [](const char *utf8) { return QString::fromUtf8(utf8); };
    EXPECT_EQ(ValueOf(window, texts::kStatisticsGames), text("3 局"));
    EXPECT_EQ(ValueOf(window, texts::kStatisticsLandlord), text("胜 1 负 0，胜率 100.0%（1 局）"));
    EXPECT_EQ(ValueOf(window, texts::kStatisticsFarmer), text("胜 1 负 1，胜率 50.0%（2 局）"));
    EXPECT_EQ(ValueOf(window, texts::kStatisticsGoldWon), text("+150"));
    EXPECT_EQ(ValueOf(window, texts::kStatisticsGoldLost), text("-60"));
    EXPECT_EQ(ValueOf(window, texts::kStatisticsGoldNet), text("+90"));
    EXPECT_EQ(ValueOf(window, texts::kStatisticsStreaks), text("2 局 / 1 局"));
    EXPECT_EQ(ValueOf(window, texts::kStatisticsLength), text("2 分 30 秒（3 局）"));
    EXPECT_EQ(window.Plot().Curve(), (std::vector<std::int64_t>{120, 150, 90}));
    ASSERT_EQ(window.Rates().Blocks().size(), 1u);
    EXPECT_EQ(window.Rates().Blocks()[0].Farmer.Games, 2);
    // The name came from outside: shown as it is written.
    const QList<QLabel *> labels = window.findChildren<QLabel *>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](const QLabel *label) {
        return label->textFormat() == Qt::PlainText && label->text().contains("<b>ann</b>");
    }));

    // No: nothing is cleared.
    ClickResetAndAnswer(window, QMessageBox::No);
    EXPECT_EQ(store.Games(kPlayer)->size(), 4u);
    EXPECT_EQ(ValueOf(window, texts::kStatisticsGames), text("3 局"));

    // Yes: this player's games go, the other player's stay.
    ClickResetAndAnswer(window, QMessageBox::Yes);
    EXPECT_TRUE(store.Games(kPlayer)->empty());
    EXPECT_EQ(store.Games("bob")->size(), 1u);
    EXPECT_EQ(ValueOf(window, texts::kStatisticsGames), text("0 局"));
    EXPECT_TRUE(window.Plot().Curve().empty());
}

TEST_F(StatisticsWindowTest, ADamagedStoreIsSaidAndLeftAlone) {
    {
        QFile file(QString::fromStdString(Path()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    platform::qt::QtStatisticsStore store([this] { return Path(); }, {});
    EXPECT_FALSE(store.AddGame(Game(true, true, 1)));
    EXPECT_FALSE(store.LastError().empty());

    app::StatisticsWindow window(store, kPlayer);
    window.show();
    ASSERT_TRUE(RunUntil([&window] { return window.isVisible(); }));
    const QList<QLabel *> labels = window.findChildren<QLabel *>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](const QLabel *label) {
        return label->isVisible() &&
               label->text() == QString::fromUtf8(texts::kStatisticsUnreadable);
    }));
    EXPECT_FALSE(window.ResetButton().isEnabled());
    // The file is the user's to mend: the store did not write over it.
    QFile file(QString::fromStdString(Path()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray(4096, 'x'));
}

}  // namespace
}  // namespace tw::testing
