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

}  // namespace
}  // namespace tw::testing
