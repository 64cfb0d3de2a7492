// Builds the aggregate and connects the platform's events to the handlers.
#include "client/client.h"

#include "cards/play_display.h"
#include "client/events.h"
#include "net/lobby_link.h"
#include "net/login.h"
#include "net/pump.h"
#include "net/reconnect.h"
#include "net/seats.h"
#include "sound/sound.h"
#include "table/chat.h"

namespace tw {

namespace {
// One heartbeat: at most one Packet out and one in per tick.
constexpr platform::Milliseconds kTickInterval{50};
// Keep-alives between the login result and the first deal.
constexpr platform::Milliseconds kKeepAliveInterval{5000};
// A first connection that is not up by then has failed.
constexpr platform::Milliseconds kConnectTimeout{15000};
// A bomb's blast follows its spoken line after this pause.
constexpr platform::Milliseconds kFollowUpDelay{500};
// The records file's and the statistics store's faults are reported once the
// score sheet is done.
constexpr platform::Milliseconds kRecordsNoticeDelay{1};
}  // namespace

Client::Client(platform::Services servicesIn)
    : eventEnds(std::move(servicesIn)), services(eventEnds.Wrapped()) {
    platform::Clock &clock = services.clock;
    timers.TimerBong = clock.CreateTimer(kTickInterval, [this] { net::TimerBong_Timer(*this); });
    timers.TimerKeepAlive =
        clock.CreateTimer(kKeepAliveInterval, [this] { net::TimerKeepAlive_Timer(*this); });
    timers.ConnectTimeout =
        clock.CreateTimer(kConnectTimeout, [this] { net::ConnectTimeout_Timer(*this); });
    timers.Pause = std::make_unique<Delay>(clock, net::kNoticePause);
    timers.TimerReconnect = clock.CreateTimer(net::kReconnectStartInterval,
                                              [this] { net::TimerReconnect_Timer(*this); });
    timers.TimerCount =
        clock.CreateTimer(net::kReconnectTryInterval, [this] { net::TimerCount_Timer(*this); });
    timers.LeaveWait = std::make_unique<Delay>(clock, net::kLeaveWait);
    timers.HallWatch =
        clock.CreateTimer(net::kHallWatchInterval, [this] { net::HallWatch_Timer(*this); });

    timers.TimerMusic =
        clock.CreateTimer(kFollowUpDelay, [this] { sound::TimerMusic_Timer(*this); });
    timers.Timerformer =
        clock.CreateTimer(cards::kPreviousTrickTime, [this] { cards::Timerformer_Timer(*this); });
    timers.TimerChat =
        clock.CreateTimer(table::kChatPause, [this] { table::TimerChat_Timer(*this); });
    timers.RecordsNotice = std::make_unique<Delay>(clock, kRecordsNoticeDelay);
    timers.StatisticsNotice = std::make_unique<Delay>(clock, kRecordsNoticeDelay);
    draws.seed(static_cast<std::minstd_rand::result_type>(clock.Now().count()));

    services.socket.SetEvents({
        .Connected = [this] { net::Winsock1_Connect(*this); },
        .DataArrival =
            [this](std::span<const std::uint8_t> bytes) {
                net::Winsock1_DataArrival(*this, bytes);
            },
        .Closed = [this] { net::Winsock1_Close(*this); },
        .Error = [this](platform::SocketError error) { net::Winsock1_Error(*this, error); },
    });
    WireEvents(*this);
}

Client::~Client() {
    // No window procedure may outlive the client it calls.
    services.windows.StopListening(table::kTableCaption);
}

std::string Client::RecordsPath() const {
    // A practice table's records never replace the player's own table's file.
    return services.desktop.StateFolder() + (records.Practice ? "/practice-info.lz" : "/info.lz");
}

}  // namespace tw
