// The landlord stage's buttons pressed in the real table view: each sends
// exactly its answer, once, and closes its prompt.
#include <QTest>

#include "client_fixture.h"
#include "known_deal.h"
#include "net/protocol/bidding_messages.h"
#include "net/protocol/deal_messages.h"
#include "net/protocol/kick_messages.h"
#include "platform/qt/form_view.h"
#include "table_view.h"

namespace tw::testing {
namespace {

using platform::qt::FormView;

// Logs in and delivers the first seat's deal, then builds a real TableView, so each prompt test
// starts at the landlord stage with its buttons pressed by real clicks.
class PromptButtonsTest : public ClientFixture {
protected:
    void SetUp() override {
        ClientFixture::SetUp();
        StartAndLogIn();
        Deliver(FirstSeatDeal(*client));
        // Two ticks let the client handle the deal before Sent() is called and the view is built.
        Ticks(2);
        Sent();
        table = std::make_unique<TableView>(client->forms.MainForm);
        view = &table->widget;
    }

    // A real click in the middle of the element, as a person makes it.
    void Press(const char *name, int index) {
        // Synced so the button's visibility and place are current before the click.
        view->Sync();
        const platform::Element &button = client->forms.MainForm(name, index);
        ASSERT_TRUE(button.Visible) << name << "(" << index << ")";
        table->ClickMiddle(button);
    }

    // The packets that reached the server's end of the socket.
    std::vector<protocol::Packet> SentPackets() {
        // Two ticks give the client time to handle the click before the sent packets are read.
        Ticks(2);
        return SentPacketsOf();
    }

    bool Shown(const char *name, int index) { return client->forms.MainForm(name, index).Visible; }

    std::unique_ptr<TableView> table;
    FormView *view = nullptr;
};

TEST_F(PromptButtonsTest, CallAndGiveUpAnswerOnceAndClose) {
    // Index 0 is the call and index 1 the give-up; seat mask 1 is the local seat.
    for (int index : {0, 1}) {
        SCOPED_TRACE(index);
        protocol::CallStage ask;
        ask.AskedSeatMask = 1;
        ask.Prompt = protocol::CallStage::kAsk;
        Deliver(ask.Encode());
        Ticks(2);
        ASSERT_TRUE(client->game.round.AwaitingCall);
        Press("CDjiaodizhu", index);
        const auto packets = SentPackets();
        ASSERT_EQ(packets.size(), 1u);
        const auto answer = protocol::CallAnswer::Decode(packets[0]);
        EXPECT_EQ(answer.SeatMask, 1);
        // Called is true only for index 0.
        EXPECT_EQ(answer.Called, index == 0);
        EXPECT_FALSE(Shown("CDjiaodizhu", 0));
        EXPECT_FALSE(Shown("CDjiaodizhu", 1));
        EXPECT_FALSE(client->forms.MainForm("Time_Img").Visible);
        // The clock that ran for the prompt answers nothing later.
        Ticks(20 * 15);
        // Long after the prompt's time has run, nothing more is sent, so the answer also stopped
        // the prompt's clock.
        EXPECT_TRUE(SentPackets().empty());
    }
}

TEST_F(PromptButtonsTest, EachBidButtonSendsItsPoints) {
    // What each bid button sends: index 0 bids 10, 1 bids 20, 2 bids 30 and 3 bids 0.
    const int points[] = {10, 20, 30, 0};
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        protocol::PointsBidding start;
        start.SeatMask = 1;
        start.Phase = protocol::PointsBidding::kStarts;
        Deliver(start.Encode());
        Ticks(2);
        Press("btnJiaofen", index);
        const auto packets = SentPackets();
        ASSERT_EQ(packets.size(), 1u);
        EXPECT_EQ(protocol::PointsBid::Decode(packets[0]).Points, points[index]);
        for (int i = 0; i < 4; ++i) {
            EXPECT_FALSE(Shown("btnJiaofen", i));
            // Hidden is not enough: each button must also be disabled.
            EXPECT_FALSE(client->forms.MainForm("btnJiaofen", i).Enabled);
        }
        // A second click where the button stood reaches nothing.
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier,
                          QPoint(client->forms.MainForm("btnJiaofen", index).Left + 5,
                                 client->forms.MainForm("btnJiaofen", index).Top + 5));
        // The click five pixels inside where the pressed button stood sends nothing.
        EXPECT_TRUE(SentPackets().empty());
    }
}

TEST_F(PromptButtonsTest, KickAndDeclineAnswerTheOffer) {
    // Index 0 answers with the level that was offered (OfferLevel 1), index 1 declines.
    const std::uint8_t wanted[] = {protocol::KickAnswerByte(1), protocol::kKickDeclined};
    for (int index : {0, 1}) {
        SCOPED_TRACE(index);
        protocol::KickReport offer;
        offer.OfferSeatMask = 1;
        offer.OfferLevel = 1;
        Deliver(offer.Encode());
        Ticks(2);
        // Both answers must be on screen before either is pressed.
        ASSERT_TRUE(Shown("CDOpration", 0) && Shown("CDOpration", 1));
        Press("CDOpration", index);
        const auto packets = SentPackets();
        ASSERT_EQ(packets.size(), 1u);
        EXPECT_EQ(protocol::KickAnswer::Decode(packets[0]).Answer, wanted[index]);
        EXPECT_FALSE(Shown("CDOpration", 0));
        EXPECT_FALSE(Shown("CDOpration", 1));
        // The answer clears the pending offer.
        EXPECT_EQ(client->game.round.OfferedKick, 0);
        Ticks(20 * 15);
        EXPECT_TRUE(SentPackets().empty());
    }
}

}  // namespace
}  // namespace tw::testing
