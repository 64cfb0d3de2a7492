// The SOCKS5 handshake on the game socket.
#include "client/texts.h"
#include "client_fixture.h"
#include "net/lobby_link.h"
#include "net/proxy_handshake.h"
#include "net/startup.h"

namespace tw::testing {
namespace {

constexpr const char *kProxyLine = "user1$key1$10.1.2.3$3000$Room$5$127.0.0.9$1080$abc$hello$";

class ProxyTest : public ClientFixture {
protected:
    void StartThroughProxy(const std::string &line = kProxyLine) {
        // Builds a client from the settings line and runs the main form's load, which begins the
        // connection.
        Make(line);
        net::MainForm_Form_Load(*client);
    }
    fakes::Bytes OnlySent() {
        // Sent() returns the buffers written since its last call, so each check sees only the
        // latest step's output; on an empty list this returns empty bytes so the test can go on.
        auto sent = Sent();
        EXPECT_EQ(sent.size(), 1u);
        return sent.empty() ? fakes::Bytes{} : sent[0];
    }
};

TEST(ProxyRequests, Bytes) {
    // SOCKS version 5 offering two methods: 0, no authentication, and 2, user name and password.
    EXPECT_EQ(net::ProxyGreeting(), (net::ProxyBytes{5, 2, 0, 2}));
    EXPECT_EQ(*net::ProxyAuthentication("abc", "hello"),
              (net::ProxyBytes{1, 3, 'a', 'b', 'c', 5, 'h', 'e', 'l', 'l', 'o'}));
    EXPECT_EQ(*net::ProxyConnectRequest("10.1.2.3", 3000),
              (net::ProxyBytes{5, 1, 0, 1, 10, 1, 2, 3, 11, 184}));
    // Only dotted IPv4 addresses with four parts are accepted; a host name or three parts gives
    // nothing.
    EXPECT_FALSE(net::ProxyConnectRequest("game.example", 3000));
    EXPECT_FALSE(net::ProxyConnectRequest("10.1.2", 3000));
    EXPECT_FALSE(net::ProxyAuthentication("用户", "pw"));
    EXPECT_FALSE(net::ProxyAuthentication("u", std::string(256, 'x')));
    // A length byte tops out at 255, so a 256-byte password has no encoding; non-ASCII user names
    // are refused too.
    EXPECT_TRUE(net::ProxyAuthentication("u", std::string(255, 'x')));
}

TEST_F(ProxyTest, TheTableShowsOnceTheProxyAcceptsAndTheHandshakeRunsToTheLogin) {
    StartThroughProxy();
    ASSERT_EQ(socket.Connects().size(), 1u);
    EXPECT_EQ(socket.Connects()[0].Host, "127.0.0.9");
    EXPECT_EQ(socket.Connects()[0].Port, 1080);
    // Before the proxy accepts, the table stays hidden, the "qorvu" window does not exist, and the
    // login channel is not armed.
    EXPECT_FALSE(client->forms.MainForm.Visible);
    EXPECT_FALSE(hub.Exists("qorvu"));
    EXPECT_FALSE(client->net.Channels[net::kLoginSend].Armed);

    socket.Accept();
    EXPECT_TRUE(client->forms.MainForm.Visible);
    EXPECT_TRUE(hub.Exists("qorvu"));
    EXPECT_TRUE(client->net.LoginPending);
    EXPECT_EQ(OnlySent(), (fakes::Bytes{5, 2, 0, 2}));
    EXPECT_EQ(client->net.Proxy.Step, net::ProxyStep::GreetingSent);

    // Method 2 chosen, so the credentials follow.
    socket.Deliver({5, 2});
    EXPECT_EQ(OnlySent(), (fakes::Bytes{1, 3, 'a', 'b', 'c', 5, 'h', 'e', 'l', 'l', 'o'}));
    EXPECT_EQ(client->net.Proxy.Step, net::ProxyStep::AuthenticationSent);
    // Status 0 means the credentials were accepted, so the connect request goes out.
    socket.Deliver({1, 0});
    EXPECT_EQ(OnlySent(), (fakes::Bytes{5, 1, 0, 1, 10, 1, 2, 3, 11, 184}));
    EXPECT_EQ(client->net.Proxy.Step, net::ProxyStep::ConnectRequestSent);

    // The connect reply and the server's first Packet in one chunk, the
    // reply itself split: none of the reply may reach the game data.
    socket.Deliver({5});
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(client->net.Proxy.Step, net::ProxyStep::ConnectRequestSent);
    fakes::Bytes rest{0, 0, 1, 127, 0, 0, 9, 4, 56};
    const auto first = ServerPacket(200, 0x55, 0x66);
    rest.insert(rest.end(), first.begin(), first.end());
    socket.Deliver(rest);
    const auto login = OnlySent();
    ASSERT_EQ(login.size(), protocol::kPacketSize);
    EXPECT_EQ(login[3], protocol::kLogin);
    EXPECT_EQ(client->net.Proxy.Step, net::ProxyStep::Idle);
    EXPECT_EQ(PostedToLobby(), (std::vector<std::uint32_t>{771}));
    EXPECT_EQ(client->forms.MainForm("Sysmsg", 0).Lines.front(), texts::kProxyConnected);
    EXPECT_TRUE(client->timers.TimerBong->Enabled());
    Ticks(2);
    EXPECT_EQ(client->net.Tag, (protocol::SessionTag{0x55, 0x66}));
    // The tag comes from the first packet's bytes, and an empty receive buffer shows no reply byte
    // was left to shift the game data.
    EXPECT_EQ(client->net.Recv.Buffered(), 0u);
}

TEST_F(ProxyTest, AProxyWithoutAuthenticationGetsTheConnectRequestAtOnce) {
    StartThroughProxy();
    socket.Accept();
    Sent();
    // Method 0 needs no sub-negotiation.
    socket.Deliver({5, 0});
    EXPECT_EQ(OnlySent(), (fakes::Bytes{5, 1, 0, 1, 10, 1, 2, 3, 11, 184}));
}

TEST_F(ProxyTest, EveryRefusalIsReportedAndClosesTheSocket) {
    struct Row {
        const char *name;
        std::vector<fakes::Bytes> replies;
        const char *text;
    };
    const Row rows[] = {
        {"no acceptable method", {{5, 0xFF}}, texts::kProxyRequestFailed},
        {"another version", {{4, 0}}, texts::kProxyRequestFailed},
        {"authentication refused", {{5, 2}, {1, 1}}, texts::kProxyAuthFailed},
        {"server unreachable",
         {{5, 2}, {1, 0}, {5, 4, 0, 1, 0, 0, 0, 0, 0, 0}},
         texts::kProxyConnectFailed},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The same fixture serves every row, so boxes from earlier rows are cleared to keep the
        // count at one.
        desktop.boxes.clear();
        StartThroughProxy();
        socket.Accept();
        for (const auto &reply : row.replies) {
            socket.Deliver(reply);
        }
        ASSERT_EQ(desktop.boxes.size(), 1u);
        EXPECT_EQ(desktop.boxes[0].Text, row.text);
        EXPECT_EQ(desktop.boxes[0].Title, "");
        EXPECT_EQ(socket.State(), platform::SocketState::Closed);
        EXPECT_EQ(desktop.terminations, 0);
        // The lobby's leave request is refused while the login is pending.
        hub.ClearLog();
        hub.Post("qorvu", {771, 0, 0});
        hub.DeliverPosted();
        EXPECT_EQ(PostedToLobby(), (std::vector<std::uint32_t>{1126}));
        // Drains whatever this row sent so the next row's checks start empty.
        Sent();
    }
}

TEST_F(ProxyTest, AFloodOfReplyBytesEndsTheClient) {
    StartThroughProxy();
    socket.Accept();
    socket.Deliver({5, 2});
    socket.Deliver({1, 0});
    socket.Deliver({5});  // the connect reply starts and never ends properly
    // 1100 bytes arrive with the reply still incomplete, and the client ends instead of buffering
    // them.
    EXPECT_TRUE(Terminates([&] { socket.Deliver(fakes::Bytes(1100, 9)); }));
    EXPECT_EQ(LobbyCommands(platform::kCommandRestore), 2);
}

TEST_F(ProxyTest, SettingsThatCannotMakeARequestAreReportedBeforeAnythingIsSent) {
    struct Row {
        const char *name;
        const char *line;
        const char *text;
    };
    const Row rows[] = {
        {"host name", "u$k$game.example$3000$R$5$127.0.0.9$1080$abc$pw$", texts::kProxyNeedsIpv4},
        {"user name in Chinese", "u$k$10.1.2.3$3000$R$5$127.0.0.9$1080$用户$pw$",
         texts::kProxyBadCredentials},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        desktop.boxes.clear();
        const std::size_t connects = socket.Connects().size();
        StartThroughProxy(row.line);
        ASSERT_EQ(desktop.boxes.size(), 1u);
        EXPECT_EQ(desktop.boxes[0].Text, row.text);
        // The connect count must not change: the settings are refused before any socket is opened.
        EXPECT_EQ(socket.Connects().size(), connects);
        // The table still answers the game hall.
        EXPECT_TRUE(client->forms.MainForm.Visible);
        EXPECT_TRUE(hub.Exists("qorvu"));
    }
}

TEST_F(ProxyTest, AReconnectTryRepeatsTheHandshakeWhileTheTableKeepsTicking) {
    StartThroughProxy();
    socket.Accept();
    socket.Deliver({5, 0});
    // A no-auth handshake followed by a connect reply that reports a zero address and port.
    socket.Deliver({5, 0, 0, 1, 0, 0, 0, 0, 0, 0});
    Sent();
    protocol::LoginResult accepted;
    accepted.Result = 1;
    Deliver(accepted.Encode());
    Deliver(ServerPacket(200, 0x31, 0x32));
    Ticks(4);
    ASSERT_TRUE(client->net.LoggedIn);
    client->game.GameInProgress = true;
    // A game in progress makes the dropped line a reconnect try; the keep-alive timer is turned
    // off so only the hang-up breaks the link.
    client->timers.TimerKeepAlive->SetEnabled(false);

    socket.HangUp();
    Ticks(1);
    // After 3.1 seconds a second connect goes to the proxy, not to the game server.
    Seconds(3.1);
    ASSERT_EQ(socket.Connects().size(), 2u);
    EXPECT_EQ(socket.Connects().back().Host, "127.0.0.9");
    // The handshake waits outside any tick: the heartbeat goes on.
    Ticks(10);
    EXPECT_TRUE(client->timers.TimerBong->Enabled());
    socket.Accept();
    EXPECT_EQ(OnlySent(), (fakes::Bytes{5, 2, 0, 2}));
    socket.Deliver({5, 0});
    Sent();
    socket.Deliver({5, 0, 0, 1, 0, 0, 0, 0, 0, 0});
    const auto reconnect = OnlySent();
    ASSERT_EQ(reconnect.size(), protocol::kPacketSize);
    EXPECT_EQ(reconnect[3], protocol::kReconnect);
    // The reconnect carries the tag from the server's first packet in bytes 260 and 261, the same
    // place the login request uses.
    EXPECT_EQ(reconnect[260], 0x31);
    EXPECT_EQ(reconnect[261], 0x32);
}

TEST_F(ProxyTest, ConnectAgainIsANewLoginEvenAfterAReconnectTry) {
    StartThroughProxy();
    socket.Accept();
    // Forces the stored login packet into reconnect form, so the lobby's message 22 can be shown
    // to reset it to a new login.
    client->net.LoginPacket.MsgType = protocol::kReconnect;
    hub.Post("qorvu", {22, 0, 0});
    hub.DeliverPosted();
    EXPECT_EQ(client->net.LoginPacket.MsgType, protocol::kLogin);
    EXPECT_EQ(socket.Connects().size(), 2u);
    EXPECT_EQ(socket.Connects().back().Host, "127.0.0.9");
}

}  // namespace
}  // namespace tw::testing
