// The table client's Qt services and windows.
#include "app/table_windows.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <iostream>
#include <memory>
#include <utility>

#include "app/replay_window.h"
#include "client/client.h"

namespace tw::app {

namespace {

// The felt of the table, shown wherever no picture lies.
constexpr std::uint32_t kFeltGreen = 0x1F6B3A;

// Work that waits for the paint (platform::EventEnds::AfterPaint) comes as
// an event behind the windows' repaints. Qt posts a window's repaint as an
// event of low priority (QEvent::UpdateRequest) and delivers posted events of
// one priority in the order posted, so an event of that priority posted after
// the look that asked for the repaints comes after them. A call queued the
// usual way has normal priority and would overtake them.
constexpr auto kAfterPaintEvent = static_cast<QEvent::Type>(QEvent::User + 1);

class AfterPaintEvent final : public QEvent {
public:
    explicit AfterPaintEvent(std::function<void()> work)
        : QEvent(kAfterPaintEvent), work_(std::move(work)) {}
    void Run() const {
        try {
            work_();
        } catch (const std::exception &error) {
            std::cerr << "work after the paint failed: " << error.what() << '\n';
        }
    }

private:
    std::function<void()> work_;
};

class AfterPaintReceiver final : public QObject {
public:
    bool event(QEvent *event) override {
        if (event->type() != kAfterPaintEvent) {
            return QObject::event(event);
        }
        static_cast<const AfterPaintEvent *>(event)->Run();
        return true;
    }
};

}  // namespace

QtServices::QtServices()
    : logFiles([](const std::string &path) { OpenReplayWindow(path); }),
      statistics([this] { return platform::qt::StatisticsPath(desktop.StateFolder()); },
                 [this](const std::string &loginId) {
                     ShowStatisticsWindow(statisticsWindow, statistics, loginId);
                 }) {
    desktop.AddCleanup([this] { windows.StopAll(); });
    statistics.SetOnGameAdded([this] {
        if (statisticsWindow) {
            statisticsWindow->Refresh();
        }
    });
}

QtServices::~QtServices() {
    delete statisticsWindow;
}

platform::Services QtServices::For(std::string commandLine) {
    return {clock,    socket,     windows,
            sound,    desktop,    webPanes,
            logFiles, statistics, std::move(commandLine)};
}

// The table is drawn in logical pixels and zoomed to fill the screen; its
// pictures are made at the resolution of the zoomed screen.
TableWindows::TableWindows(Client &client, double devicePixelRatio)
    : client_(client),
      geometry_(table::ViewGeometryFor(client.services.desktop.Screen())),
      art_(geometry_.Zoom * devicePixelRatio),
      main(client.forms.MainForm, SharedPictures()),
      exit(client.forms.frmExit, SharedPictures()),
      notice(client.forms.frmOtherExit, SharedPictures()),
      score(client.forms.Score, SharedPictures()),
      card(client.forms.Information, SharedPictures()),
      talk(client.forms.Talk, SharedPictures()),
      hero(client.forms.Hero, SharedPictures()),
      reading(client.forms.frmSelect, SharedPictures()),
      illegalPlay(client.forms.ChuPai, SharedPictures()),
      settings(client.forms.VosSet, SharedPictures()) {
    client.forms.MainForm.BackColor = kFeltGreen;
    main.SetZoom(geometry_.Zoom);
    // On a screen of another shape the table stands centred; the felt and
    // the two bars run on to the screen's edges. The logic keeps placing
    // everything in the table's own pixels.
    using Span = platform::qt::FormView::Span;
    main.SetTableOrigin(geometry_.TableLeft, geometry_.TableTop);
    main.SpanWindow("Pic1", Span::Fill);
    main.SpanWindow("imgDinglan", Span::Extend);
    main.SpanWindow("imgDilan", Span::Extend);
    // The dialogs are placed over the table in its units, so they zoom with it.
    for (platform::qt::FormView *dialog :
         {&exit, &notice, &score, &talk, &hero, &reading, &illegalPlay, &settings}) {
        dialog->SetZoom(geometry_.Zoom);
    }
    // The player card pops up beside a face while the pointer rests there:
    // a bare card that never takes the focus, so that F1 and Esc still
    // reach the table, and that has no place on the taskbar.
    card.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    card.setAttribute(Qt::WA_ShowWithoutActivating);
    card.SetZoom(geometry_.Zoom);

    for (platform::qt::FormView *view : Views()) {
        view->SetAfterInput([this] { Look(); });
    }
    client.eventEnds.SetOnEnd([this] { Look(); });
    // The receiver lives as long as the poster; events still posted to it
    // go with it.
    auto receiver = std::make_shared<AfterPaintReceiver>();
    client.eventEnds.SetPoster([receiver](std::function<void()> work) {
        QCoreApplication::postEvent(receiver.get(), new AfterPaintEvent(std::move(work)),
                                    Qt::LowEventPriority);
    });
}

TableWindows::~TableWindows() {
    client_.eventEnds.SetOnEnd({});
    client_.eventEnds.SetPoster({});
}

std::array<platform::qt::FormView *, 10> TableWindows::Views() {
    return {&main, &exit, &notice, &score, &card, &talk, &hero, &reading, &illegalPlay, &settings};
}

platform::qt::PictureSource TableWindows::SharedPictures() {
    return [this](int id) { return Picture(id); };
}

QPixmap TableWindows::Picture(int id) {
    auto found = pictures_.find(id);
    if (found == pictures_.end()) {
        found = pictures_.emplace(id, art_.Picture(id)).first;
    }
    return found->second;
}

void TableWindows::Look() {
    for (platform::qt::FormView *view : Views()) {
        view->Look();
    }
}

}  // namespace tw::app
