// The countdowns of the game's prompts and the speech-bubble timer.
#include "game/clocks.h"

#include <string>
#include <utility>

#include "cards/play_submission.h"
#include "client/client.h"
#include "game/kicks.h"
#include "game/landlord.h"
#include "game/prompts.h"
#include "game/table_lifecycle.h"
#include "net/seats.h"
#include "sound/sound.h"
#include "table/layout.h"
#include "table/picture_tables.h"

namespace tw::game {

namespace {

// The continue picture of the continue button.
constexpr int kContinuePicture = 6;

net::TickChannel &ChannelOf(Client &client, Clock clock) {
    return client.net.Channels[clock == Clock::Turn ? net::kTurnClock : net::kStartClock];
}

// Shows TurnSeconds in Number, red in the last seconds, green before.
void ShowSeconds(Client &client) {
    platform::Element &number = client.forms.MainForm("Number");
    number.Caption = std::to_string(client.game.clocks.TurnSeconds);
    number.ForeColor = client.game.clocks.TurnSeconds < kWarningSeconds ? kClockRed : kClockGreen;
}

void ShowCountdown(Client &client) {
    platform::Form &main = client.forms.MainForm;
    main("Time_Img").Visible = true;
    main("Number").Visible = true;
}

// The turn clock ran out: answer what the local player left open.
void ExpireTurnClock(Client &client) {
    GameState &game = client.game;
    platform::Form &main = client.forms.MainForm;
    if (!main.Enabled) {
        main.Enabled = true;
    }
    if (client.forms.frmSelect.Visible) {
        client.forms.frmSelect.Visible = false;
    }
    if (client.services.socket.State() != platform::SocketState::Connected) {
        return;
    }
    // Closing the prompt forgets whose turn the clock counted.
    const bool playTurn = game.clocks.MyPlayClock;
    cards::ClosePlayPrompt(client);
    if (playTurn) {
        cards::TurnTimeout(client);
    }
    if (game.round.OfferedKick > 0) {
        CDOpration_Click(client, kDeclineKick);
    }
    if (game.round.AwaitingCall && !game.round.CallAnswered) {
        CDjiaodizhu_Click(client, kPassCall);
    }
    HideCountdown(client);
    game.clocks.TurnSeconds = static_cast<std::int16_t>(game.clocks.TurnTime);
    StopClock(client, Clock::Turn);
}

// The wait for the next game ran out: clear the table and say ready.
void ExpireNextGameWait(Client &client) {
    // The continue button is locked even when the table was cleared
    // already, or a press of it could say ready a second time.
    table::LoadTablePicture(client.forms.MainForm("AnNiu", kContinueButton),
                            client.table.Pictures.ToolButtonIds, kContinuePicture);
    SayReady(client);
}

}  // namespace

void StartCountdown(Client &client, int viewPos, int seconds, Clock clock) {
    table::PlaceTurnClock(client, viewPos);
    if (clock == Clock::Turn) {
        client.game.clocks.MyPlayClock = false;
    }
    net::Arm(ChannelOf(client, clock));
    ShowCountdownFrom(client, seconds);
}

void ShowCountdownFrom(Client &client, int seconds) {
    client.game.clocks.TurnSeconds = static_cast<std::int16_t>(seconds);
    ShowSeconds(client);
    ShowCountdown(client);
    platform::Form &main = client.forms.MainForm;
    main.BringToFront(main("Time_Img"));
    main.BringToFront(main("Number"));
}

void StopClock(Client &client, Clock clock) {
    net::TickChannel &channel = ChannelOf(client, clock);
    net::Disarm(channel);
    if (clock == Clock::Start) {
        channel.Ticks = 0;
    }
}

void HideCountdown(Client &client) {
    platform::Form &main = client.forms.MainForm;
    main("Number").Visible = false;
    main("Time_Img").Visible = false;
}

void KeepNextGameWaitInView(Client &client) {
    if (client.net.Channels[net::kStartClock].Armed && !client.game.round.AwaitingCall) {
        ShowCountdown(client);
    }
}

void ShowSpeechBubble(Client &client, int viewPos, int pictureId) {
    platform::Element &bubble = client.forms.MainForm("Speak", viewPos);
    table::LoadResourcePicture(bubble, pictureId);
    table::PlaceSpeechBubble(client, viewPos);
    bubble.Visible = true;
}

void ArmBubbleTimer(Client &client) {
    net::Arm(client.net.Channels[net::kBubbleTimer]);
}

void ChangeSpeaker(Client &client, int viewPos) {
    GameState &game = client.game;
    if (game.round.LastSpeaker > 0 && game.round.LastSpeaker != viewPos) {
        client.forms.MainForm("Speak", game.round.LastSpeaker).Visible = false;
    }
    game.round.LastSpeaker = static_cast<std::int16_t>(viewPos);
}

void TurnClockWork(Client &client) {
    GameState &game = client.game;
    if (game.clocks.TurnSeconds < 1) {
        ExpireTurnClock(client);
    } else {
        --game.clocks.TurnSeconds;
        ShowSeconds(client);
        // Only a countdown the player can see warns: a clock left running
        // behind a closed prompt stays silent.
        if (game.clocks.TurnSeconds < kWarningSeconds && client.forms.MainForm("Number").Visible) {
            sound::PlayCountdownTick(client);
        }
    }
    client.net.Channels[net::kTurnClock].Ticks = 0;
}

void StartClockWork(Client &client) {
    GameState &game = client.game;
    if (game.clocks.TurnSeconds > 0) {
        --game.clocks.TurnSeconds;
        ShowSeconds(client);
        if (!game.round.AwaitingCall) {
            // The next game's wait goes on even when a seating change has
            // hidden it; so does its count.
            ShowCountdown(client);
        }
    } else {
        HideCountdown(client);
        // While the local points bid waits this clock only shows its time:
        // running out sends nothing.
        if (!game.round.AwaitingCall) {
            ExpireNextGameWait(client);
        }
        StopClock(client, Clock::Start);
    }
    client.net.Channels[net::kStartClock].Ticks = 0;
}

void BubbleTimerWork(Client &client) {
    GameState &game = client.game;
    platform::Form &main = client.forms.MainForm;
    // The channel stays armed for the rest of the run: once the bubbles are
    // gone, a look without write access leaves the table's views at rest.
    const auto hide = [&main](const char *name, int index) {
        if (std::as_const(main)(name, index).Visible) {
            main(name, index).Visible = false;
        }
    };
    if (game.round.LastSpeaker == 1 || game.round.LastSpeaker == 2) {
        hide("Speak", game.round.LastSpeaker);
    }
    hide("Words", -1);
    client.net.Channels[net::kBubbleTimer].Ticks = 0;
}

}  // namespace tw::game
