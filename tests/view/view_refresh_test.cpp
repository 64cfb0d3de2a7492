// The table's windows follow the client without polling it: what a Packet,
// a tick or a click changes shows as soon as the event is handled, and the
// 50 ms tick with nothing to do looks at no element and paints nothing.
#include <QCoreApplication>
#include <QTest>
#include <array>
#include <memory>

#include "app/table_windows.h"
#include "client_fixture.h"
#include "game/clocks.h"
#include "known_deal.h"
#include "net/protocol/deal_messages.h"
#include "net/protocol/score_messages.h"
#include "qt_test_support.h"
#include "table/tool_buttons.h"

namespace tw::testing {
namespace {

constexpr int kBubblePicture = 218;

class ViewRefreshTest : public ClientFixture {
protected:
    void SetUp() override {
        ClientFixture::SetUp();
        StartAndLogIn();
        windows = std::make_unique<app::TableWindows>(*client, 1.0);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&windows->main));
        mainPaints = std::make_unique<PaintCounter>(windows->main);
        settingsPaints = std::make_unique<PaintCounter>(windows->settings);
        Settle();
    }

    // Lets Qt deliver the paints asked for so far, and forgets them.
    void Settle() {
        QCoreApplication::processEvents();
        mainPaints->paints = 0;
        settingsPaints->paints = 0;
    }

    std::array<std::uint64_t, 10> Revisions() const {
        const table::Forms &forms = client->forms;
        return {forms.MainForm.Revision(),  forms.Score.Revision(),
                forms.Hero.Revision(),      forms.Talk.Revision(),
                forms.frmExit.Revision(),   forms.frmOtherExit.Revision(),
                forms.frmSelect.Revision(), forms.ChuPai.Revision(),
                forms.VosSet.Revision(),    forms.Information.Revision()};
    }

    std::unique_ptr<app::TableWindows> windows;
    std::unique_ptr<PaintCounter> mainPaints;
    std::unique_ptr<PaintCounter> settingsPaints;
};

TEST_F(ViewRefreshTest, IdleTicksTouchNoElementAndPaintNothing) {
    // A speech bubble arms the timer that hides it; it stays armed for good.
    game::ShowSpeechBubble(*client, 1, kBubblePicture);
    client->game.round.LastSpeaker = 1;
    game::ArmBubbleTimer(*client);
    Seconds(3);
    ASSERT_FALSE(client->forms.MainForm("Speak", 1).Visible);
    Settle();

    const auto before = Revisions();
    Seconds(12);  // 240 ticks and two keep-alives
    QCoreApplication::processEvents();
    EXPECT_EQ(Revisions(), before);
    EXPECT_EQ(mainPaints->paints, 0);
    EXPECT_EQ(settingsPaints->paints, 0);
}

TEST_F(ViewRefreshTest, APacketAndAClickShowWithoutAnyCallToTheView) {
    const QImage empty = windows->main.grab().toImage();
    Settle();  // grab() painted
    Deliver(KnownDeal().Encode());
    Ticks(2);  // the tick that dispatches it
    QCoreApplication::processEvents();
    EXPECT_GT(mainPaints->paints, 0);
    EXPECT_NE(windows->main.grab().toImage(), empty) << "the dealt hand is not drawn";

    // A click on the table opens a dialog in a window of its own.
    Settle();
    const platform::Element &button = client->forms.MainForm("AnNiu", table::kSettingsButton);
    ASSERT_TRUE(button.Visible);
    ASSERT_FALSE(windows->settings.isVisible());
    QTest::mouseClick(&windows->main, Qt::LeftButton, Qt::NoModifier,
                      QPoint(button.Left + button.Width / 2, button.Top + button.Height / 2));
    EXPECT_TRUE(client->forms.VosSet.Visible);
    EXPECT_TRUE(windows->settings.isVisible());
}

TEST_F(ViewRefreshTest, TheContinueButtonTakesTheSheetOffTheNextGame) {
    Deliver(KnownDeal().Encode());
    protocol::ScoreSheet sheet;
    sheet.Rows[0] = {1, 6, 5, 0, 0};
    sheet.Rows[1] = {2, -3, -3, 0, 0};
    sheet.Rows[2] = {4, -3, -3, 0, 0};
    Deliver(sheet.Encode());
    Ticks(4);
    QCoreApplication::processEvents();
    ASSERT_TRUE(windows->score.isVisible());

    auto click = [this](int button) {
        const platform::Element &element = client->forms.MainForm("AnNiu", button);
        ASSERT_TRUE(element.Visible);
        QTest::mouseClick(
            &windows->main, Qt::LeftButton, Qt::NoModifier,
            QPoint(element.Left + element.Width / 2, element.Top + element.Height / 2));
        QCoreApplication::processEvents();
    };
    click(game::kContinueButton);
    EXPECT_FALSE(windows->score.isVisible()) << "the sheet covers the next game";
    click(game::kScoreButton);
    EXPECT_TRUE(windows->score.isVisible());
}

}  // namespace
}  // namespace tw::testing
