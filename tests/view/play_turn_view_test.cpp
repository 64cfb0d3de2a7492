// The local player's turn driven through the real table view, as a person
// plays it: cards raised by clicking them, played with the button or the right
// mouse button, passed, hinted, and a reading picked in the dialog.
#include <QTest>
#include <memory>

#include "platform/qt/art/picture_art.h"
#include "platform/qt/form_view.h"
#include "turn_fixture.h"

namespace tw::testing {
namespace {

using platform::qt::FormView;
using platform::qt::art::PictureArt;

class PlayTurnViewTest : public TurnFixture {
protected:
    // The table with this hand, and its turn; the views made afresh.
    void Table(std::initializer_list<rules::CardCode> cards, int kind = 0,
               std::initializer_list<std::int16_t> ranks = {}, std::uint8_t wildCount = 2) {
        Dealt(wildCount);
        Hand(cards);
        MyTurn(kind, ranks);
        const auto pictures = [this](int id) { return art.Picture(id); };
        view = std::make_unique<FormView>(client->forms.MainForm, pictures);
        dialog = std::make_unique<FormView>(client->forms.frmSelect, pictures);
        view->Sync();
        dialog->Sync();
    }

    static QPoint Centre(const platform::Element &element) {
        return {element.Left + element.Width / 2, element.Top + element.Height / 2};
    }

    void Press(const char *name, int index, Qt::MouseButton button = Qt::LeftButton) {
        view->Sync();
        const platform::Element &element = client->forms.MainForm(name, index);
        ASSERT_TRUE(element.Visible) << name << "(" << index << ")";
        QTest::mouseClick(view.get(), button, Qt::NoModifier, Centre(element));
    }

    // A click on the strip of a hand card that the next card leaves uncovered.
    void ClickCard(int position, Qt::MouseButton button = Qt::LeftButton) {
        view->Sync();
        const int slot = client->game.seats.Hands[0].Cards[static_cast<std::size_t>(position)].Slot;
        const platform::Element &card = client->forms.MainForm("cardImage0", slot);
        QTest::mouseClick(view.get(), button, Qt::NoModifier,
                          QPoint(card.Left + card.Width / 10, card.Top + card.Height / 2));
    }

    void PressInDialog(const char *name, int index = -1) {
        dialog->Sync();
        const platform::Element &label = client->forms.frmSelect(name, index);
        ASSERT_TRUE(label.Visible) << name << "(" << index << ")";
        QTest::mouseClick(dialog.get(), Qt::LeftButton, Qt::NoModifier, Centre(label));
    }

    PictureArt art;
    std::unique_ptr<FormView> view;
    std::unique_ptr<FormView> dialog;
};

TEST_F(PlayTurnViewTest, CardsRaisedByClicksArePlayedWithThePlayButton) {
    Table({Card(48), Card(16), Card(17), Card(0)});
    ClickCard(1);
    ClickCard(2);
    ClickCard(3);
    ClickCard(3);
    EXPECT_TRUE(IsRaised(1));
    EXPECT_TRUE(IsRaised(2));
    EXPECT_FALSE(IsRaised(3));
    Press("Operation", 0);
    const std::vector<protocol::PlayRequest> sent = SentPlays();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Kind, 2);
    EXPECT_EQ(sent[0].CardIds[0], 16);
    EXPECT_EQ(sent[0].CardIds[1], 17);
    EXPECT_EQ(client->game.seats.Hands[0].CardCount, 2);
    EXPECT_FALSE(Main("Operation", 0).Visible);
}

TEST_F(PlayTurnViewTest, TheRightMouseButtonPlaysTheRaisedCards) {
    Table({Card(48), Card(16), Card(0)});
    ClickCard(0);
    // On a lowered card: the raised one goes.
    ClickCard(2, Qt::RightButton);
    const std::vector<protocol::PlayRequest> sent = SentPlays();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].CardIds[0], 48);
    // Out of turn the right button does nothing.
    ClickCard(0);
    ClickCard(1, Qt::RightButton);
    EXPECT_TRUE(SentPlays().empty());
}

TEST_F(PlayTurnViewTest, ThePassButtonPasses) {
    Table({Card(48), Card(16)}, 1, {14});
    ClickCard(1);
    Press("Operation", 2);
    const std::vector<protocol::PlayRequest> sent = SentPlays();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].IsPass);
    EXPECT_FALSE(IsRaised(1));
    EXPECT_FALSE(Main("Operation", 2).Visible);
}

TEST_F(PlayTurnViewTest, TheHintPressedTwiceRaisesTheSecondCandidateWhichIsPlayed) {
    // 3, 10, 2 and the small joker against a single 9.
    Table({Card(0), Card(28), Card(48), Card(52)}, 1, {9});
    Press("Operation", 1);
    EXPECT_TRUE(IsRaised(1));
    Press("Operation", 1);
    EXPECT_FALSE(IsRaised(1));
    EXPECT_TRUE(IsRaised(2));
    Press("Operation", 0);
    const std::vector<protocol::PlayRequest> sent = SentPlays();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].CardIds[0], 48);
}

TEST_F(PlayTurnViewTest, AReadingIsPickedInTheDialog) {
    // 7, 7, 8 and a wild 9: three 7s with an 8, or 7, 7, 8, 8.
    Table({Card(16), Card(17), Card(20), kWildNine});
    for (int position = 0; position < 4; ++position) {
        ClickCard(position);
    }
    Press("Operation", 0);
    ASSERT_TRUE(client->forms.frmSelect.Visible);
    dialog->Sync();
    EXPECT_TRUE(dialog->isVisible());
    view->Sync();
    EXPECT_FALSE(view->isEnabled());
    EXPECT_EQ(ShownReadings(), (std::vector<std::string>{"7778", "7788"}));
    PressInDialog("lbSelect", 1);
    EXPECT_FALSE(client->forms.frmSelect.Visible);
    const std::vector<protocol::PlayRequest> sent = SentPlays();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Kind, 4);
    ASSERT_EQ(sent[0].WildCount, 1);
    EXPECT_EQ(sent[0].WildRecords[0][0], 8 * 16 + 2);
    view->Sync();
    EXPECT_TRUE(view->isEnabled());
}

TEST_F(PlayTurnViewTest, AReadingOnPageTwoIsPicked) {
    // A 7 and four wild 9s: five straights, the fifth on page 2.
    Table({Card(16), Card(24, true), kWildNine, Card(26, true), Card(27, true)}, 0, {}, 4);
    for (int position = 0; position < 5; ++position) {
        ClickCard(position);
    }
    Press("Operation", 0);
    ASSERT_TRUE(client->forms.frmSelect.Visible);
    PressInDialog("lbNext");
    EXPECT_EQ(ShownReadings(), std::vector<std::string>{"78910J"});
    PressInDialog("lbSelect", 4);
    const std::vector<protocol::PlayRequest> sent = SentPlays();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Kind, 3);
    EXPECT_EQ(sent[0].Count, 5);
    EXPECT_EQ(sent[0].CardIds[0], 16);
    EXPECT_EQ(client->game.seats.Hands[0].CardCount, 0);
}

}  // namespace
}  // namespace tw::testing
