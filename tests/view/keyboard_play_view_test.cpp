// Keyboard play typed into the real table view: the same plays leave as when
// the same cards are clicked and the same button pressed, and the chat line
// keeps its keys while it has the focus.
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "platform/qt/form_view.h"
#include "table_view.h"
#include "turn_fixture.h"

namespace tw::testing {
namespace {

using platform::qt::FormView;

// 3, 7, 7, 10, 10, K, 2, small joker, big joker.
const std::initializer_list<rules::CardCode> kHand = {
    Card(0), Card(16), Card(17), Card(28), Card(29), Card(40), Card(48), Card(52), Card(53)};

// Builds the table at the local player's turn with the nine-card hand above, under a real
// TableView, so every play reaches the client through Qt mouse and key events.
class KeyboardPlayViewTest : public TurnFixture {
protected:
    // The deal, hand and turn are set before the view is made, so the view starts from them; kind
    // and ranks describe the play to beat, as the rows use them: 0 with no ranks for a free lead,
    // 2 with {5, 5} for a pair.
    void Table(int kind = 0, const std::vector<std::int16_t> &ranks = {}) {
        Dealt();
        Hand(kHand);
        MyTurn(kind, ranks);
        table = std::make_unique<TableView>(client->forms.MainForm);
        view = &table->widget;
        // The view takes the focus so the keys sent to it count as play keys; the chat test shows
        // they do not once the chat line has the focus.
        ASSERT_TRUE(table->Activate());
        view->setFocus();
    }

    void Press(const char *name, int index) {
        // Synced first so the element's place and visibility match what the view shows.
        view->Sync();
        const platform::Element &element = client->forms.MainForm(name, index);
        ASSERT_TRUE(element.Visible) << name << "(" << index << ")";
        table->ClickMiddle(element);
    }
    // A click on the strip of a hand card that the next card leaves uncovered.
    void ClickCard(int position) {
        view->Sync();
        // Position indexes the hand in order, and Slot is the index of that card's cardImage0
        // element; for a card 92 wide the click lands 9 pixels in from its left edge.
        const int slot = client->game.seats.Hands[0].Cards[static_cast<std::size_t>(position)].Slot;
        const platform::Element &card = client->forms.MainForm("cardImage0", slot);
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier,
                          QPoint(card.Left + card.Width / 10, card.Top + card.Height / 2));
    }

    std::unique_ptr<TableView> table;
    FormView *view = nullptr;
};

TEST_F(KeyboardPlayViewTest, TypedKeysMakeTheSamePlaysAsTheMouse) {
    struct Row {
        const char *name;
        int kind;
        std::vector<std::int16_t> ranks;  // a list member would dangle after the table is built
        const char *keys;
        Qt::Key send;
        std::vector<int> positions;
        int button;
    };
    // Each row pairs typed keys with the cards and button a mouse user would use: "0t" raises the
    // tens at positions 3 and 4; "7k\b7" undoes the K with the backspace and leaves the 7s at 1
    // and 2; "3" raises position 0 but Space passes, which is button 2.
    const std::vector<Row> rows = {
        {"a pair of tens, typed as 0 and t", 0, {}, "0t", Qt::Key_Return, {3, 4}, 0},
        {"the rocket over a bomb", 11, {5, 5, 5, 5}, "Xd", Qt::Key_Enter, {7, 8}, 0},
        {"a pair of 7s after a slip with the K", 2, {5, 5}, "7k\b7", Qt::Key_Return, {1, 2}, 0},
        {"a pass with a card up", 1, {14}, "3", Qt::Key_Space, {0}, 2},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<protocol::PlayRequest> byMouse;
        std::vector<int> handByMouse;
        // The mouse run goes first, so its request and the hand it leaves become the reference for
        // the key run; Table builds a fresh table and view for each run.
        for (const bool byKey : {false, true}) {
            SCOPED_TRACE(byKey);
            Table(row.kind, row.ranks);
            if (byKey) {
                QTest::keyClicks(view, row.keys);
                QTest::keyClick(view, row.send);
            } else {
                for (int position : row.positions) {
                    ClickCard(position);
                }
                Press("Operation", row.button);
            }
            const std::vector<protocol::PlayRequest> sent = SentPlays();
            ASSERT_EQ(sent.size(), 1u);
            if (!byKey) {
                byMouse = sent;
                handByMouse = HandIds();
                continue;
            }
            // Encoded bytes are compared, so every field of the two requests must agree, not just
            // the cards.
            EXPECT_EQ(sent[0].Encode(), byMouse[0].Encode());
            EXPECT_EQ(HandIds(), handByMouse);
            EXPECT_FALSE(Main("Operation", 0).Visible);
        }
    }
}

TEST_F(KeyboardPlayViewTest, TheChatLineKeepsItsKeysAndF2ShowsTheHelp) {
    Table(1, {5});
    QLineEdit *edit = view->TextBoxWidget(client->forms.MainForm("Chat"));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    // "3", "k" and the space would raise cards or send a play on the table, and F2 would show the
    // help; here all of them must stay in the line edit.
    QTest::keyClicks(edit, "3k h");
    QTest::keyClick(edit, Qt::Key_F2);
    EXPECT_EQ(client->forms.MainForm("Chat").Caption, "3k h");
    for (int k = 0; k < client->game.seats.Hands[0].CardCount; ++k) {
        EXPECT_FALSE(IsRaised(client->game.seats.Hands[0].Cards[static_cast<std::size_t>(k)].Slot));
    }
    EXPECT_FALSE(Main("KeyHelp").Visible);
    // Still the local turn: the typed keys neither played nor passed.
    EXPECT_TRUE(client->game.round.MyTurn);

    view->setFocus();
    // With the focus back on the table, F2 shows the key help and a second F2 hides it.
    QTest::keyClick(view, Qt::Key_F2);
    EXPECT_TRUE(Main("KeyHelp").Visible);
    QTest::keyClick(view, Qt::Key_F2);
    EXPECT_FALSE(Main("KeyHelp").Visible);
}

}  // namespace
}  // namespace tw::testing
