// The table's hover looks, the player card and its keys in the real table
// view of a client on fakes: the pointer and the keys as a person uses them.
#include <QLineEdit>
#include <QTest>

#include "client_fixture.h"
#include "platform/qt/form_view.h"
#include "table/picture_tables.h"
#include "table_view.h"

namespace tw::testing {
namespace {

using platform::qt::FormView;

class TableInputViewTest : public ClientFixture {
protected:
    void SetUp() override {
        ClientFixture::SetUp();
        StartAndLogIn();
        table = std::make_unique<TableView>(client->forms.MainForm);
        view = &table->widget;
        ASSERT_TRUE(table->Activate());
    }

    // The pointer a little inside the top left corner of an element.
    void PointAt(const char *name, int index = -1) {
        const platform::Element &element = client->forms.MainForm(name, index);
        QTest::mouseMove(view, QPoint(element.Left + 12, element.Top + 10));
    }
    // The pointer over the felt in the middle of the table, where nothing lies
    // before a deal.
    void PointAtTheFelt() { QTest::mouseMove(view, QPoint(512, 300)); }
    int Tool(int entry) { return table::PictureId(client->table.Pictures.ToolButtonIds, entry); }
    int Picture(const char *name, int index) { return client->forms.MainForm(name, index).Picture; }

    std::unique_ptr<TableView> table;
    FormView *view = nullptr;
};

TEST_F(TableInputViewTest, ButtonsLightUpUnderThePointerAndTheFeltPutsThemOut) {
    PointAt("AnNiu", 3);
    EXPECT_EQ(Picture("AnNiu", 3), Tool(9));
    PointAt("AnNiu", 4);
    EXPECT_EQ(Picture("AnNiu", 3), Tool(9));
    EXPECT_EQ(Picture("AnNiu", 4), Tool(11));
    PointAt("AnNiu", 2);
    EXPECT_EQ(Picture("AnNiu", 2), Tool(7));
    PointAtTheFelt();
    EXPECT_EQ(Picture("AnNiu", 3), Tool(8));
    EXPECT_EQ(Picture("AnNiu", 4), Tool(10));
    EXPECT_EQ(Picture("AnNiu", 2), Tool(6));
}

TEST_F(TableInputViewTest, AFaceShowsThePlayerCardUntilThePointerLeavesForTheFelt) {
    client->game.seats.Players[1].Nickname = "东家";
    PointAt("Tou", 1);
    EXPECT_TRUE(client->forms.Information.Visible);
    EXPECT_EQ(client->forms.Information("Inf", 0).Caption, "东家");
    PointAtTheFelt();
    EXPECT_FALSE(client->forms.Information.Visible);
}

TEST_F(TableInputViewTest, F1WorksInTheChatLineWhereEscBelongsToTheLine) {
    QLineEdit *edit = view->TextBoxWidget(client->forms.MainForm("Chat"));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(client->forms.frmExit.Visible);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_TRUE(client->forms.frmExit.Visible);
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_FALSE(client->forms.frmExit.Visible);

    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_F1);
    EXPECT_EQ(client->forms.MainForm.State, platform::WindowState::Minimised);
    EXPECT_EQ(LobbyCommands(platform::kCommandMinimise), 1);
    EXPECT_TRUE(client->game.clocks.HiddenStopsTimeouts);
}

}  // namespace
}  // namespace tw::testing
