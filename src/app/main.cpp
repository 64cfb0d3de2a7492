// The table client: builds the Qt services and one Client, then runs the
// event loop until the client ends itself.
#include <QApplication>
#include <QPixmap>
#include <QTimer>
#include <cstdio>
#include <exception>

#include "client/client.h"
#include "net/command_line.h"
#include "net/lobby_link.h"
#include "net/startup.h"
#include "platform/qt/art/picture_art.h"
#include "platform/qt/form_view.h"
#include "platform/qt/local_window_messages.h"
#include "platform/qt/qt_clock.h"
#include "platform/qt/qt_desktop.h"
#include "platform/qt/qt_socket.h"
#include "platform/qt/qt_sound.h"
#include "table/layout.h"

namespace {

// The felt of the table, shown wherever no picture lies.
constexpr std::uint32_t kFeltGreen = 0x1F6B3A;

}  // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("tarnwick");

    tw::platform::qt::QtClock clock;
    tw::platform::qt::QtSocket socket;
    tw::platform::qt::LocalWindowMessages windows;
    tw::platform::qt::QtSound sound;
    tw::platform::qt::QtDesktop desktop;
    desktop.AddCleanup([&windows] { windows.StopAll(); });

    const std::string commandLine = tw::net::JoinArguments(argc, argv);
    tw::Client client({clock, socket, windows, sound, desktop, commandLine});
    tw::platform::Form &main = client.forms.MainForm;
    main.BackColor = kFeltGreen;

    // The table is drawn in logical pixels and zoomed to fill the screen; its
    // pictures are made at the resolution of the zoomed screen.
    const tw::table::ViewGeometry geometry = tw::table::ViewGeometryFor(desktop.Screen());
    tw::platform::qt::art::PictureArt art(geometry.Zoom * app.devicePixelRatio());
    const tw::platform::qt::PictureSource pictures = [&art](int id) { return art.Picture(id); };
    tw::platform::qt::FormView view(main, pictures);
    view.SetZoom(geometry.Zoom);
    // On a screen of another shape the table stands centred; the felt and
    // the two bars run on to the screen's edges. The logic keeps placing
    // everything in the table's own pixels.
    using Span = tw::platform::qt::FormView::Span;
    view.SetTableOrigin(geometry.TableLeft, geometry.TableTop);
    view.SpanWindow("Pic1", Span::Fill);
    view.SpanWindow("imgDinglan", Span::Extend);
    view.SpanWindow("imgDilan", Span::Extend);
    // The dialogs are placed over the table in its units, so they zoom with it.
    tw::platform::qt::FormView exitView(client.forms.frmExit, pictures);
    exitView.SetZoom(geometry.Zoom);
    tw::platform::qt::FormView noticeView(client.forms.frmOtherExit, pictures);
    noticeView.SetZoom(geometry.Zoom);
    tw::platform::qt::FormView scoreView(client.forms.Score, pictures);
    scoreView.SetZoom(geometry.Zoom);
    tw::platform::qt::FormView readingView(client.forms.frmSelect, pictures);
    readingView.SetZoom(geometry.Zoom);
    tw::platform::qt::FormView illegalPlayView(client.forms.ChuPai, pictures);
    illegalPlayView.SetZoom(geometry.Zoom);

    QTimer::singleShot(0, [&client, &desktop] {
        try {
            tw::net::MainForm_Form_Load(client);
        } catch (const std::exception &failure) {
            std::fprintf(stderr, "tarnwick: start-up failed: %s\n", failure.what());
            tw::net::RestoreLobby(client);
            desktop.Terminate(1);
        }
    });
    return QApplication::exec();
}
