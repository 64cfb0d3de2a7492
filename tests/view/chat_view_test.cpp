// Chat typed into the real table view: text from a Chinese input method
// goes out as GBK, and the history window scrolls under the wheel.
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>

#include "client_fixture.h"
#include "net/protocol/chat_messages.h"
#include "platform/qt/form_view.h"
#include "platform/text_codec.h"
#include "table_view.h"

namespace tw::testing {
namespace {

using platform::qt::FormView;

class ChatViewTest : public ClientFixture {
protected:
    void SetUp() override {
        ClientFixture::SetUp();
        StartAndLogIn();
        client->game.seats.Hands[0].SeatBit = 2;
        table = std::make_unique<TableView>(client->forms.MainForm);
        view = &table->widget;
        // Keys name the text box that holds the application's focus.
        ASSERT_TRUE(table->Activate());
        edit = view->TextBoxWidget(client->forms.MainForm("Chat"));
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
    }

    void InputMethod(const QString &preedit, const QString &commit) {
        QInputMethodEvent event(preedit, {});
        event.setCommitString(commit);
        QApplication::sendEvent(edit, &event);
    }

    std::vector<protocol::Packet> SentChat() {
        Ticks(2);
        return SentPacketsOf(protocol::kChat);
    }

    std::unique_ptr<TableView> table;
    FormView *view = nullptr;
    QLineEdit *edit = nullptr;
};

TEST_F(ChatViewTest, AnInputMethodsCommittedTextIsSentAsGbkByEnter) {
    const platform::Element &chat = client->forms.MainForm("Chat");
    // Composing: the pinyin shows in the line but is not text yet.
    InputMethod(QString::fromUtf8("zhongwen"), {});
    EXPECT_EQ(chat.Caption, "");
    InputMethod({}, QString::fromUtf8("中文"));
    QTest::keyClicks(edit, " ok");
    EXPECT_EQ(chat.Caption, "中文 ok");

    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edit->text(), QString());
    const auto packets = SentChat();
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0][protocol::kSeatAt], 2);
    const std::string gbk = "\xD6\xD0\xCE\xC4 ok";  // "中文 ok"
    for (std::size_t i = 0; i < gbk.size(); ++i) {
        EXPECT_EQ(packets[0][16 + i], static_cast<std::uint8_t>(gbk[i])) << i;
    }
    EXPECT_EQ(packets[0][16 + gbk.size()], 0);

    // The line takes at most 100 characters, however they arrive.
    Seconds(1);
    InputMethod({}, QString(120, QChar(0x4E2D)));
    EXPECT_EQ(platform::Utf8Length(chat.Caption), 100u);
}

TEST_F(ChatViewTest, TheHistoryShowsItsLastPageAndScrollsUnderTheWheel) {
    FormView talkView(client->forms.Talk, [this](int id) { return table->art.Picture(id); });
    const platform::GbkCodec serverGbk;
    for (int i = 0; i < 30; ++i) {
        Deliver(protocol::ChatLine{0, "line " + std::to_string(i)}.Encode(serverGbk));
        Ticks(2);
    }
    platform::Element &history = client->forms.Talk("Text1");
    ASSERT_EQ(history.TopIndex, 29);
    client->forms.Talk.Visible = true;
    talkView.Sync();
    const QPoint inside(history.Left + history.Width / 2, history.Top + history.Height / 2);
    QWheelEvent up(inside, talkView.mapToGlobal(inside), {}, QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&talkView, &up);
    // The last page began well above line 29; one notch shows three lines more.
    EXPECT_GT(history.TopIndex, 10);
    EXPECT_LT(history.TopIndex, 26);
    const int page = history.TopIndex;
    QWheelEvent down(inside, talkView.mapToGlobal(inside), {}, QPoint(0, -240), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&talkView, &down);
    EXPECT_EQ(history.TopIndex, page + 3);  // the last page again, no further
}

}  // namespace
}  // namespace tw::testing
