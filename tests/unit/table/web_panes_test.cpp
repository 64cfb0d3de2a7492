// The two web panes: the login result's addresses, a loaded page placed
// over its picture, a failed one leaving the picture for the rest of the run.
#include "table/web_panes.h"

#include <string>
#include <vector>

#include "client_fixture.h"
#include "net/protocol/session_messages.h"
#include "net/startup.h"

namespace tw::testing {
namespace {

// The second address carries https, a port and a query, so these must reach the pane unchanged.
constexpr const char *kFirst = "http://pane.example/mascot.html";
constexpr const char *kSecond = "https://banner.example:8443/ad?x=1";

class WebPanesTest : public ClientFixture {
protected:
    // Load, ticks and the accepted socket have to come first, because a login result can only be
    // delivered once the connection exists.
    void Start() {
        Make();
        net::MainForm_Form_Load(*client);
        Ticks(4);
        socket.Accept();
    }

    // Builds an accepted login carrying the two pane addresses, then ticks so the client handles
    // it, and checks the login went through.
    void LogIn(const std::string &first, const std::string &second) {
        protocol::LoginResult result;
        result.Result = protocol::LoginResult::kAccepted;
        result.TurnTime = 25;
        result.FirstAddress = first;
        result.SecondAddress = second;
        Deliver(result.Encode());
        Ticks(3);
        ASSERT_TRUE(client->net.LoggedIn);
    }

    platform::Element &Main(const std::string &name) { return client->forms.MainForm(name); }

    // Lists the pane names in the order they were navigated, so a test can see which panes reached
    // the engine.
    std::vector<std::string> NavigatedPanes() const {
        std::vector<std::string> panes;
        for (const auto &navigation : webPanes.navigations) {
            panes.push_back(navigation.Pane);
        }
        return panes;
    }
};

TEST_F(WebPanesTest, ALoadedPageStandsOverItsPictureInFront) {
    Start();
    LogIn(kFirst, kSecond);
    ASSERT_EQ(webPanes.navigations.size(), 2u);
    EXPECT_EQ(webPanes.navigations[0].Pane, "WebBrowser1");
    EXPECT_EQ(webPanes.navigations[0].Address, kFirst);
    EXPECT_EQ(webPanes.navigations[1].Pane, "WebBrowser2");
    EXPECT_EQ(webPanes.navigations[1].Address, kSecond);

    // Somewhere else by the time the page is there: the page brings it back.
    for (const char *name : {"WebBrowser1", "WebBrowser2"}) {
        Main(name).Move(0, 0);
        Main(name).Visible = false;
    }
    webPanes.Complete("WebBrowser1");
    webPanes.Complete("WebBrowser2");
    const platform::Element &bird = Main("Bird");
    const platform::Element &banner = Main("imgAd2");
    const platform::Element &mascot = Main("WebBrowser1");
    const platform::Element &ad = Main("WebBrowser2");
    // The mascot pane sits 2 units inside the "Bird" picture, while the banner pane covers
    // "imgAd2" exactly. Both must end up above their pictures in z-order.
    const int border = 2;  // 2 design units at either scale, rounded
    EXPECT_EQ(mascot.Left, bird.Left + border);
    EXPECT_EQ(mascot.Top, bird.Top + border);
    EXPECT_EQ(ad.Left, banner.Left);
    EXPECT_EQ(ad.Top, banner.Top);
    EXPECT_TRUE(mascot.Visible);
    EXPECT_TRUE(ad.Visible);
    EXPECT_GT(mascot.ZOrder, bird.ZOrder);
    EXPECT_GT(ad.ZOrder, banner.ZOrder);
    EXPECT_FALSE(client->table.WebBrowser1Failed);
    EXPECT_FALSE(client->table.WebBrowser2Failed);
}

TEST_F(WebPanesTest, AFailedBannerLeavesItsPictureForTheRestOfTheRun) {
    Start();
    LogIn(kFirst, kSecond);
    // The failed pane hides and its picture stays. Only WebBrowser2's failure flag is set.
    webPanes.Fail("WebBrowser2");
    EXPECT_FALSE(Main("WebBrowser2").Visible);
    EXPECT_TRUE(Main("imgAd2").Visible);
    EXPECT_TRUE(client->table.WebBrowser2Failed);
    EXPECT_FALSE(client->table.WebBrowser1Failed);

    // A late page (a link followed inside the pane) does not bring it back.
    webPanes.Complete("WebBrowser2");
    EXPECT_FALSE(Main("WebBrowser2").Visible);

    // Nor does the next login: the banner is not even loaded again, while
    // the mascot pane, which never failed, is.
    webPanes.navigations.clear();
    LogIn(kFirst, kSecond);
    EXPECT_EQ(NavigatedPanes(), std::vector<std::string>{"WebBrowser1"});
    EXPECT_FALSE(Main("WebBrowser2").Visible);
    EXPECT_TRUE(Main("imgAd2").Visible);
    EXPECT_EQ(Main("WebBrowser2").Caption, kSecond);
    webPanes.Complete("WebBrowser1");
    EXPECT_TRUE(Main("WebBrowser1").Visible);
}

TEST_F(WebPanesTest, AnAddressThatIsNoWebAddressFailsWithoutReachingTheEngine) {
    struct Row {
        const char *first;
        const char *second;
        std::vector<std::string> navigated;
        bool firstFailed;
    };
    const std::vector<Row> rows = {
        // No first address: its pane is left alone; an empty banner address
        // is a failed navigation.
        {"", "", {}, false},
        {"", kSecond, {"WebBrowser2"}, false},
        {"file:///etc/passwd", "javascript:alert(1)", {}, true},
        {"about:blank", "http://", {}, true},
        {kFirst, "data:text/html,<b>x</b>", {"WebBrowser1"}, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.first) + " | " + row.second);
        // Each row starts a fresh client, because a failure lasts for the rest of a run and would
        // otherwise carry into later rows.
        Start();
        LogIn(row.first, row.second);
        EXPECT_EQ(NavigatedPanes(), row.navigated);
        // The banner counts as failed unless WebBrowser2 was navigated last. Row one navigates
        // nothing, so it failed; row two ends with WebBrowser2, so it did not; the last row ends
        // with WebBrowser1, so it failed.
        const bool secondFails = row.navigated.empty() || row.navigated.back() != "WebBrowser2";
        EXPECT_EQ(client->table.WebBrowser1Failed, row.firstFailed);
        EXPECT_EQ(client->table.WebBrowser2Failed, secondFails);
        EXPECT_EQ(Main("WebBrowser2").Visible, !secondFails);
        if (row.firstFailed) {
            EXPECT_FALSE(Main("WebBrowser1").Visible);
        }
        EXPECT_TRUE(Main("imgAd2").Visible);
        EXPECT_TRUE(Main("Bird").Visible);
        webPanes.navigations.clear();
    }
}

// Accepts http and https in any case, with a host and optionally a user, an IPv6 bracket or an
// empty port. Refuses other schemes, a missing or empty host, scheme-relative or slashless forms,
// non-numeric or over-large ports, bad brackets, backslashes and whitespace anywhere.
TEST(WebAddressTest, OnlyAbsoluteHttpAndHttpsAddressesWithAHost) {
    for (const char *address : {"http://pane.example/", "https://pane.example",
                                "HTTP://Pane.Example/a?b=c#d", "http://127.0.0.1:8080/x.html",
                                "http://[::1]:80/", "http://user@pane.example/", "http://h:/"}) {
        EXPECT_TRUE(table::IsWebAddress(address)) << address;
    }
    for (const char *address : {"",
                                "file:///etc/passwd",
                                "javascript:alert(1)",
                                "data:text/html,x",
                                "about:blank",
                                "ftp://pane.example/",
                                "chrome://settings",
                                "view-source:http://pane.example/",
                                "http://",
                                "http:///path",
                                "http://:80/",
                                "http://user@/",
                                "//pane.example/",
                                "pane.example",
                                "http:pane.example",
                                "http://pane.example:port/",
                                "http://pane.example:123456/",
                                "http://[::1/",
                                "http://[]/",
                                "http:\\\\pane.example\\",
                                "http://pane example/",
                                "http://pane.example/\t",
                                " http://pane.example/",
                                "http://pane.example/\xE4\xB8\xAD"}) {
        EXPECT_FALSE(table::IsWebAddress(address)) << address;
    }
}

}  // namespace
}  // namespace tw::testing
