// The one aggregate that owns every subsystem's state for the whole run of
// the client. main() builds one on the Qt services, each test on fakes.
#pragma once

#include <memory>
#include <random>
#include <string>

#include "cards/cards_state.h"
#include "client/delay.h"
#include "game/game_state.h"
#include "net/net_state.h"
#include "platform/event_ends.h"
#include "platform/services.h"
#include "platform/text_codec.h"
#include "records/records_state.h"
#include "sound/sound_state.h"
#include "table/forms.h"
#include "table/table_state.h"

namespace tw {

// Timers of the table window.
struct ClientTimers {
    std::unique_ptr<platform::Timer> TimerBong;       // the 50 ms heartbeat
    std::unique_ptr<platform::Timer> TimerKeepAlive;  // 5 s after a login result
    std::unique_ptr<platform::Timer> ConnectTimeout;  // gives up a first connection
    std::unique_ptr<Delay> LeaveWait;                 // lets the leave Packet go out
    std::unique_ptr<platform::Timer> TimerMusic;      // one-shot: the sound that follows a voice
    std::unique_ptr<Delay> Pause;                     // a notice holds the table still
    std::unique_ptr<platform::Timer> TimerReconnect;  // starts the reconnect tries
    std::unique_ptr<platform::Timer> TimerCount;      // one reconnect try per interval
    std::unique_ptr<platform::Timer> Timerformer;     // ends the previous-trick view
    std::unique_ptr<Delay> RecordsNotice;             // reports an unwritable records file
    std::unique_ptr<Delay> StatisticsNotice;          // reports a statistics store that failed
    std::unique_ptr<platform::Timer> TimerChat;       // ends the pause after a chat line
    std::unique_ptr<platform::Timer> TimerAutoPlay;   // auto-play looks for a prompt to answer
    std::unique_ptr<platform::Timer> HallWatch;       // away from a table: is the hall still up
};

class Client {
public:
    explicit Client(platform::Services services);
    ~Client();
    Client(const Client &) = delete;
    Client &operator=(const Client &) = delete;

    // Every event the services bring ends with a call that lets the windows
    // look at the model (TableWindows sets it); services are the wrapped ones.
    platform::EventEnds eventEnds;
    platform::Services services;
    // Every GBK text of the client, on the wire and in the records file, goes
    // through this one pair of converters.
    platform::GbkCodec gbk;
    table::Forms forms;
    net::NetState net;
    game::GameState game;
    cards::CardsState cards;
    // The records file of the table and the log of the game being played.
    records::RecordsState records;
    table::TableState table;
    sound::SoundState sound;
    ClientTimers timers;
    // The table's chance draws (which bomb bubble, which blast follows a
    // bomb's voice); seeded when the client is built.
    std::minstd_rand draws;

    // The game records file of the current table.
    std::string RecordsPath() const;
};

}  // namespace tw
