// The table's captions in the real view at the sizes players have: the table
// scales its text in whole points and the view in whole pixels, so a caption
// that just fits at one size could be cut at another. The view draws such a
// caption a little smaller instead.
#include <map>
#include <string>

#include "client_fixture.h"
#include "known_deal.h"
#include "net/protocol/session_messages.h"
#include "net/startup.h"
#include "platform/qt/form_view.h"
#include "table_view.h"

namespace tw::testing {
namespace {

std::string KeyOf(const platform::Element &element) {
    return element.Index < 0 ? element.Name
                             : element.Name + "(" + std::to_string(element.Index) + ")";
}

class TableCaptionsTest : public ClientFixture {
protected:
    // Logged in at this place on a screen of this size, the cards dealt.
    void SeatAt(int width, int height, const std::string &place) {
        desktop.screen = {width, height};
        Make("user1$key1$127.0.0.1$4000$" + place + "$0$$0$$$");
        net::MainForm_Form_Load(*client);
        Ticks(4);
        socket.Accept();
        protocol::LoginResult result;
        result.Result = 1;
        result.TurnTime = 25;
        result.IdleLimit = 3;
        Deliver(result.Encode());
        Ticks(3);
        ASSERT_TRUE(client->net.LoggedIn);
        Deliver(FirstSeatDeal(*client));
        Ticks(2);
    }
};

TEST_F(TableCaptionsTest, ACaptionWholeAt1024x768IsWholeAtEveryLargerSize) {
    const std::pair<int, int> larger[] = {{1280, 1024}, {1366, 768}, {1920, 1080}, {3840, 2160}};
    for (const char *place : {"Brelholt 一号桌", "Brelholt 十二号桌", "大厅一号桌"}) {
        SCOPED_TRACE(place);
        SeatAt(1024, 768, place);
        std::map<std::string, std::string> whole;  // element -> caption
        {
            TableView table(client->forms.MainForm);
            for (const auto &element : client->forms.MainForm.Elements()) {
                if (element.Kind == platform::ElementKind::Label && element.Visible &&
                    !element.Caption.empty() && table.widget.ShowsWhole(element)) {
                    whole[KeyOf(element)] = element.Caption;
                }
            }
        }
        ASSERT_EQ(whole.count("Location"), 1u);
        for (const auto &[width, height] : larger) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
            SeatAt(width, height, place);
            TableView table(client->forms.MainForm);
            for (const auto &element : client->forms.MainForm.Elements()) {
                const auto at = whole.find(KeyOf(element));
                if (at != whole.end() && element.Visible && element.Caption == at->second) {
                    EXPECT_TRUE(table.widget.ShowsWhole(element))
                        << KeyOf(element) << " \"" << element.Caption << "\" is cut";
                }
            }
        }
    }
}

}  // namespace
}  // namespace tw::testing
