// The web panes on the real Qt WebEngine, opened from the engine's module as
// the program opens it: a client on fake services logs in with addresses of
// pages that a loopback HTTP server in this process serves, inside a real
// table view. Where no engine can run here, the same tests check that the
// pictures stay in view instead. This test links no part of the engine.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QOpenGLContext>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "client/client.h"
#include "fake_world.h"
#include "net/protocol/session_messages.h"
#include "net/startup.h"
#include "platform/qt/form_view.h"
#include "platform/qt/qt_web_panes.h"
#include "qt_test_support.h"
#include "scoped_environment.h"
#include "table/web_panes.h"

namespace tw::testing {
namespace {

using platform::qt::FormView;
using platform::qt::QtWebPanes;

// Answers GET requests from a table of pages, each connection with one
// response, and remembers every path asked for.
class PageServer {
public:
    struct Page {
        int status = 200;
        std::string body;
    };

    PageServer() {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = server_.nextPendingConnection()) {
                Serve(socket);
            }
        });
    }

    void Add(const std::string &path, Page page) { pages_[path] = std::move(page); }
    std::string Address(const std::string &path) const {
        return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + path;
    }
    bool Asked(const std::string &path) const {
        for (const std::string &asked : requests) {
            if (asked == path || asked.rfind(path + "?", 0) == 0) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> requests;

private:
    void Serve(QTcpSocket *socket) {
        auto request = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
            request->append(socket->readAll());
            if (!request->contains("\r\n\r\n")) {
                return;
            }
            const QList<QByteArray> words = request->left(request->indexOf("\r\n")).split(' ');
            const std::string path = words.size() >= 2 ? words[1].toStdString() : "";
            requests.push_back(path);
            const std::string bare = path.substr(0, path.find('?'));
            const auto found = pages_.find(bare);
            const Page page =
                found == pages_.end() ? Page{404, "<html>no such page</html>"} : found->second;
            const QByteArray body = QByteArray::fromStdString(page.body);
            socket->write("HTTP/1.1 " + QByteArray::number(page.status) +
                          (page.status == 200 ? " OK" : " Not Found") +
                          "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                          QByteArray::number(body.size()) +
                          "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" + body);
            socket->disconnectFromHost();
        });
    }

    QTcpServer server_;
    std::map<std::string, Page> pages_;
};

// A loopback port nobody listens on.
std::string ClosedPortAddress() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return "http://127.0.0.1:" + std::to_string(port) + "/";
}

// Whether any of Qt WebEngine's libraries, or the Qt Quick and QML libraries
// it brings, is mapped into this process.
bool EngineMapped() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        for (const char *library : {"libQt6WebEngine", "libQt6Quick", "libQt6Qml"}) {
            if (line.find(library) != std::string::npos) {
                return true;
            }
        }
    }
    return false;
}

// Before main() and any test: what the test program itself links.
const bool kEngineMappedAtStart = EngineMapped();

// What goes to std::cerr while it lives.
class CapturedErrors {
public:
    CapturedErrors() : old_(std::cerr.rdbuf(text_.rdbuf())) {}
    ~CapturedErrors() { std::cerr.rdbuf(old_); }
    CapturedErrors(const CapturedErrors &) = delete;
    CapturedErrors &operator=(const CapturedErrors &) = delete;
    std::string Text() const { return text_.str(); }

private:
    std::ostringstream text_;
    std::streambuf *old_;
};

// A client logged in to a scripted server, its table in a real view, with
// the real web panes standing in that view.
class WebPaneEngineTest : public ::testing::Test, public fakes::FakeWorld {
protected:
    explicit WebPaneEngineTest(std::string module = QtWebPanes::ModulePath())
        : panes(true, std::move(module)) {}

    void LogIn(const std::string &first, const std::string &second) {
        hub.AddRecordingWindow("Brelholt");
        client = std::make_unique<Client>(platform::Services{
            clock, socket, hub, sound, desktop, panes, logFiles, statistics, kCommandLine});
        view = std::make_unique<FormView>(client->forms.MainForm, [](int) { return QPixmap(); });
        panes.SetHost(*view);
        // The client's own handlers, and a note of each page that loaded;
        // the view looks at the table after each, as the program's windows do.
        client->eventEnds.SetOnEnd([this] { view->Look(); });
        panes.SetEvents({
            .DocumentComplete =
                [this](const std::string &pane) {
                    loaded_.insert(pane);
                    client->eventEnds.Run(
                        [&] { table::WebBrowser_DocumentComplete(*client, pane); });
                },
            .NavigateError =
                [this](const std::string &pane) {
                    client->eventEnds.Run([&] { table::WebBrowser_NavigateError(*client, pane); });
                },
        });
        net::MainForm_Form_Load(*client);
        clock.Advance(platform::Milliseconds{200});
        socket.Accept();
        protocol::LoginResult result;
        result.Result = protocol::LoginResult::kAccepted;
        result.TurnTime = 25;
        result.FirstAddress = first;
        result.SecondAddress = second;
        const protocol::Packet packet = result.Encode();
        socket.Deliver({packet.begin(), packet.end()});
        clock.Advance(platform::Milliseconds{150});
        ASSERT_TRUE(client->net.LoggedIn);
    }

    // Waits until each pane has loaded its page or failed.
    bool BothSettled() {
        return RunUntil([this] {
            return (loaded_.count("WebBrowser1") > 0 || client->table.WebBrowser1Failed) &&
                   (loaded_.count("WebBrowser2") > 0 || client->table.WebBrowser2Failed);
        });
    }

    // The real view of a pane, once the engine has made one.
    QWidget *EngineView(const char *pane) const {
        const platform::Element &element = client->forms.MainForm(pane);
        for (QWidget *candidate : view->findChildren<QWidget *>()) {
            if (candidate->inherits("QWebEngineView") &&
                candidate->geometry().topLeft() == QPoint(element.Left, element.Top)) {
                return candidate;
            }
        }
        return nullptr;
    }

    // Why no engine can run here, empty when one can.
    static std::string NoEngine() { return QtWebPanes::WhyNoEngine(true); }

    platform::Element &Main(const std::string &name) { return client->forms.MainForm(name); }

    // Both navigations failed before the engine started: the pictures under
    // the panes stay in view and the server was never asked for a page.
    void ExpectBothFailedWithoutTheEngine() {
        EXPECT_TRUE(client->table.WebBrowser1Failed);
        EXPECT_TRUE(client->table.WebBrowser2Failed);
        EXPECT_FALSE(Main("WebBrowser1").Visible);
        EXPECT_FALSE(Main("WebBrowser2").Visible);
        EXPECT_TRUE(Main("Bird").Visible);
        EXPECT_TRUE(Main("imgAd2").Visible);
        EXPECT_FALSE(panes.EngineStarted());
        EXPECT_TRUE(server.requests.empty());
    }

    static constexpr const char *kCommandLine = "user1$key1$127.0.0.1$4000$大厅一号桌$0$$0$$$";

    // The panes outlive the views, as in the program; the module is the one
    // beside this program, as the program finds its own, unless a test names
    // another.
    QtWebPanes panes;
    std::unique_ptr<Client> client;
    std::unique_ptr<FormView> view;
    PageServer server;
    std::set<std::string> loaded_;
};

TEST_F(WebPaneEngineTest, APageLoadsAndShowsAMissingPageLeavesThePicture) {
    EXPECT_FALSE(kEngineMappedAtStart);
    server.Add("/mascot.html", {200, "<html><body style='background:#fc0'>mascot</body></html>"});
    LogIn(server.Address("/mascot.html"), server.Address("/missing.html"));
    ASSERT_TRUE(BothSettled());
    EXPECT_TRUE(Main("imgAd2").Visible);
    EXPECT_TRUE(Main("Bird").Visible);
    // A 404 is a failed navigation: the banner's picture stays.
    EXPECT_TRUE(client->table.WebBrowser2Failed);
    EXPECT_FALSE(Main("WebBrowser2").Visible);
    if (const std::string why = NoEngine(); !why.empty()) {
        std::cerr << "no web engine here (" << why << "): the pictures stay\n";
        EXPECT_TRUE(client->table.WebBrowser1Failed);
        EXPECT_FALSE(Main("WebBrowser1").Visible);
        EXPECT_FALSE(panes.EngineStarted());
        EXPECT_TRUE(server.requests.empty());
        // Nor is any OpenGL context made: that loads the GL driver.
        EXPECT_EQ(QOpenGLContext::globalShareContext(), nullptr);
        return;
    }
    EXPECT_FALSE(client->table.WebBrowser1Failed);
    EXPECT_TRUE(panes.EngineStarted());
    EXPECT_TRUE(EngineMapped());
    // The context the engine shares with the windows comes with the engine.
    EXPECT_NE(QOpenGLContext::globalShareContext(), nullptr);
    const platform::Element &mascot = Main("WebBrowser1");
    const platform::Element &bird = Main("Bird");
    EXPECT_TRUE(mascot.Visible);
    EXPECT_EQ(mascot.Left, bird.Left + 2);
    EXPECT_EQ(mascot.Top, bird.Top + 2);
    ASSERT_TRUE(RunUntil([&] {
        QWidget *engineView = EngineView("WebBrowser1");
        return engineView != nullptr && engineView->isVisible() &&
               engineView->geometry() ==
                   QRect(mascot.Left, mascot.Top, mascot.Width, mascot.Height);
    }));
    EXPECT_TRUE(server.Asked("/mascot.html"));
    EXPECT_TRUE(server.Asked("/missing.html"));
}

TEST_F(WebPaneEngineTest, AClosedPortFailsAndAPageGetsNoWindowAndNoFile) {
    // The page tries a popup and a local file, then says what it got.
    server.Add("/banner.html", {200, R"(<html><body>banner
<a id="file" href="file:///etc/hostname">file</a>
<script>
var popup = window.open('/popup.html', '_blank');
document.getElementById('file').click();
setTimeout(function () {
  new Image().src = '/done?popup=' + (popup ? 'opened' : 'none') + '&at=' + location.protocol;
}, 300);
</script></body></html>)"});
    server.Add("/popup.html", {200, "<html>popup</html>"});
    LogIn(ClosedPortAddress(), server.Address("/banner.html"));
    ASSERT_TRUE(BothSettled());
    EXPECT_TRUE(client->table.WebBrowser1Failed);
    EXPECT_FALSE(Main("WebBrowser1").Visible);
    EXPECT_TRUE(Main("Bird").Visible);
    if (!NoEngine().empty()) {
        EXPECT_TRUE(client->table.WebBrowser2Failed);
        EXPECT_TRUE(Main("imgAd2").Visible);
        return;
    }
    ASSERT_TRUE(RunUntil([&] { return server.Asked("/done"); }));
    EXPECT_FALSE(server.Asked("/popup.html"));
    EXPECT_TRUE(server.Asked("/done?popup=none&at=http:")) << server.requests.back();
    // The page is still there, in its pane, and no window came up.
    EXPECT_FALSE(client->table.WebBrowser2Failed);
    EXPECT_TRUE(Main("WebBrowser2").Visible);
    QWidget *engineView = EngineView("WebBrowser2");
    ASSERT_NE(engineView, nullptr);
    EXPECT_EQ(engineView->property("url").toUrl().scheme(), "http");
    for (QWidget *window : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(window->inherits("QWebEngineView")) << window->metaObject()->className();
    }
}

TEST_F(WebPaneEngineTest, WithoutTheEngineTheNavigationFailsAndThePicturesStay) {
    // The engine's helper program missing stands for every place where the
    // engine cannot run; the engine is never started.
    const ScopedEnvironment missing("QTWEBENGINEPROCESS_PATH", "/nonexistent/QtWebEngineProcess");
    server.Add("/mascot.html", {200, "<html>mascot</html>"});
    LogIn(server.Address("/mascot.html"), server.Address("/mascot.html"));
    ASSERT_TRUE(BothSettled());
    ExpectBothFailedWithoutTheEngine();
}

// A module that cannot serve, where the program looks for its own.
struct MisfitModule {
    const char *what;
    const char *path;
    const char *said;  // what the line on stderr says of it
};

void PrintTo(const MisfitModule &module, std::ostream *out) {
    *out << module.path;
}

class WebPaneModuleTest : public WebPaneEngineTest,
                          public ::testing::WithParamInterface<MisfitModule> {
protected:
    WebPaneModuleTest() : WebPaneEngineTest(GetParam().path) {}
};

TEST_P(WebPaneModuleTest, FailsTheNavigationKeepsThePicturesAndSaysSoOnce) {
    server.Add("/mascot.html", {200, "<html>mascot</html>"});
    const CapturedErrors errors;
    LogIn(server.Address("/mascot.html"), server.Address("/mascot.html"));
    ASSERT_TRUE(BothSettled());
    ExpectBothFailedWithoutTheEngine();
    // Where no engine can run the module is never opened, and the line says
    // why not instead.
    const std::string why = NoEngine();
    const std::string expected =
        "tarnwick: the web panes show their pictures: " +
        (why.empty()
             ? "the web engine module " + std::string(GetParam().path) + " " + GetParam().said
             : why);
    const std::string said = errors.Text();
    EXPECT_EQ(said.rfind(expected, 0), 0u) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

INSTANTIATE_TEST_SUITE_P(
    Modules, WebPaneModuleTest,
    ::testing::Values(
        MisfitModule{"Missing", "/nonexistent/tarnwick-web-panes.so", "cannot be loaded"},
        MisfitModule{"NotALibrary", MISFIT_TEXT_FILE, "cannot be loaded"},
        MisfitModule{"WithoutEntryPoints", MISFIT_MODULE_3, "is not this program's"},
        MisfitModule{"OfAnotherInterface", MISFIT_MODULE_1, "was built for another version"},
        MisfitModule{"OfAnotherQt", MISFIT_MODULE_2, "was built for another version"},
        MisfitModule{"AtARelativePath", "plugins/tarnwick-web-panes.so",
                     "is not an absolute path"}),
    [](const ::testing::TestParamInfo<MisfitModule> &module) { return module.param.what; });

TEST(WebEnginePlaceTest, TheProgramRunsNoEngineOffscreenNorAsRootWithItsSandbox) {
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        EXPECT_NE(QtWebPanes::WhyNoEngine(false).find("offscreen"), std::string::npos);
    }
    if (::geteuid() == 0) {
        const ScopedEnvironment sandbox("QTWEBENGINE_DISABLE_SANDBOX", nullptr);
        const ScopedEnvironment flags("QTWEBENGINE_CHROMIUM_FLAGS", nullptr);
        EXPECT_NE(QtWebPanes::WhyNoEngine(true).find("root"), std::string::npos);
    }
    const ScopedEnvironment sandbox("QTWEBENGINE_DISABLE_SANDBOX", "1");
    const ScopedEnvironment missing("QTWEBENGINEPROCESS_PATH", "/nonexistent/QtWebEngineProcess");
    EXPECT_NE(QtWebPanes::WhyNoEngine(true).find("QtWebEngineProcess"), std::string::npos);
}

}  // namespace
}  // namespace tw::testing
