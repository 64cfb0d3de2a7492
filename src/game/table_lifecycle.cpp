// The table's lifecycle: the resets between games, saying ready, closing and
// dropping the table.
#include "game/table_lifecycle.h"

#include <string>

#include "cards/card_counter_panel.h"
#include "cards/play_display.h"
#include "cards/play_submission.h"
#include "cards/seat_view.h"
#include "client/client.h"
#include "game/prompts.h"
#include "game/score_sheet.h"
#include "net/lobby_link.h"
#include "net/seats.h"
#include "records/game_records.h"
#include "table/chat.h"

namespace tw::game {

namespace {

// Design units to pixels, truncated.
int Scaled(double designUnits, double scale) {
    // The cast truncates toward zero. For example, 565 design units at scale 0.75 give 423.75 and
    // become 423 pixels.
    return static_cast<int>(designUnits * scale);
}

// Hides the elements name(0) to name(count - 1); a count of 0 hides nothing.
void HideAll(platform::Form &form, const std::string &name, int count) {
    for (int i = 0; i < count; ++i) {
        form(name, i).Visible = false;
    }
}

}  // namespace

// Clears only what the table shows and what the last round's plays left behind. The hands, the
// scores and the in-progress flag are left to ResetGame. The previous trick's view is ended first,
// before any of its pictures are cleared below.
void ResetTable(Client &client) {
    cards::EndPreviousTrickView(client);
    platform::Form &main = client.forms.MainForm;
    GameState &game = client.game;
    const double scale = client.table.TableScale;

    HideAll(main, "Speak", 3);
    client.forms.Talk.Visible = false;

    // The anchors are design coordinates for a table at scale 1. Seat 0 gets one anchor and seats
    // 1 and 2 get two each; at scale 1.5 seat 0's anchor becomes (750, 600).
    game.seats.Hands[0].PlayAnchor1 = {Scaled(500, scale), Scaled(400, scale)};
    game.seats.Hands[1].PlayAnchor1 = {Scaled(220, scale), Scaled(280, scale)};
    game.seats.Hands[1].PlayAnchor2 = {Scaled(100, scale), Scaled(280, scale)};
    game.seats.Hands[2].PlayAnchor1 = {Scaled(800, scale), Scaled(280, scale)};
    game.seats.Hands[2].PlayAnchor2 = {Scaled(600, scale), Scaled(280, scale)};
    game.HandTop = Scaled(565, scale);

    // All three card rows of every slot lose their picture and are hidden, but only row 0 is
    // resized back to 90 by 120 design units.
    for (int slot = 0; slot < kMaxCards; ++slot) {
        for (const char *name : {"cardImage0", "cardImage1", "cardImage2"}) {
            platform::Element &card = main(name, slot);
            card.Picture = 0;
            card.Visible = false;
        }
        platform::Element &own = main("cardImage0", slot);
        own.Width = Scaled(90, scale);
        own.Height = Scaled(120, scale);
    }

    HideAll(main, "CDjiaopai", 3);
    HideAll(main, "CDjiaodizhu", 2);
    HideAll(main, "CDOpration", 2);
    HideAll(main, "shanImage", 2);
    HideAll(main, "imgDipai", 3);
    HideAll(main, "Operation", 6);
    HideAll(main, "btnJiaofen", 4);
    for (const char *name : {"lblDifen", "lblBeishu", "Time_Img", "Number", "imgDizhu"}) {
        main(name).Visible = false;
    }

    client.cards.plays.ShownPlays = {};
    client.cards.plays.PreviousPlays = {};
    client.cards.plays.WildFrames = {};
    game.round.BaseScore = 0;
    HideAll(main, "imgLzkuang", 4);
    HideAll(main, "imgLaizi", 4);

    // Only the first element is zeroed; the entries after it stay in place.
    game.round.BombList[0] = 0;
    game.round.LastPlayKind = 0;
    game.round.LastPlayCount = 0;
    cards::ClosePlayPrompt(client);
    game.round.ShownCardBase = {};
    client.cards.plays.FirstPlay = true;
    cards::ForgetSeenPlays(client);
    game.round.LastSpeaker = 0;
    game.round.OfferedKick = 0;
    cards::ClearCardCounter(client);
}

// Per seat, the score change, the landlord flag and the card count go to 0, and every card's slot
// becomes -1. The last player and the wild card also go to -1.
void ResetGame(Client &client, bool full) {
    GameState &game = client.game;
    for (std::size_t v = 0; v < kSeats; ++v) {
        HandRecord &hand = game.seats.Hands[v];
        hand.ScoreChange = 0;
        hand.IsLandlord = false;
        for (CardSlot &card : hand.Cards) {
            card.Slot = -1;
        }
        hand.CardCount = 0;
    }
    game.round.FinalScores = {};
    game.seats.SeatMessageCount = 0;
    game.round.LastPlayer = -1;
    game.round.WildCard = -1;
    // The link watch and the hall's status question both read this flag. Once it is false, a lost
    // connection returns to the hall instead of reconnecting, and a status query answers
    // leave-now.
    game.GameInProgress = false;
    if (full) {
        // Only what was queued for the server goes: bytes already received
        // may hold the next deal, and cutting a part-received Packet would
        // misalign every Packet after it.
        client.net.Send.Clear();
    }
}

// The table is cleared before the game state, and TableReset is set last, so SayReady can tell
// that this pair has already run.
void ResetForNextGame(Client &client, bool full) {
    ResetTable(client);
    ResetGame(client, full);
    client.game.TableReset = true;
}

void SayReady(Client &client) {
    SetContinueLocked(client, true);
    // The last sheet would cover the next game's prompts and hand; the
    // score button shows it again.
    client.forms.Score.Visible = false;
    // A table already cleared, for example by ResetForNextGame, is not cleared twice.
    if (!client.game.TableReset) {
        ResetForNextGame(client, true);
    }
    net::SendReady(client);
}

// Tears down in a fixed order. First the game flag, the channels and the timers stop, then the
// socket closes, then the seats and side windows are emptied, then both rings and the counters,
// and last the hall watch starts.
void CloseTable(Client &client) {
    cards::EndPreviousTrickView(client);
    GameState &game = client.game;
    net::NetState &net = client.net;
    platform::Form &main = client.forms.MainForm;

    game.GameInProgress = false;
    SetContinueLocked(client, true);
    // The channels and the three timers stop before the socket closes below, so none of them runs
    // against a closed table.
    net::DisarmAll(net.Channels);
    game.round.AwaitingCall = false;
    client.timers.TimerBong->SetEnabled(false);
    client.timers.TimerKeepAlive->SetEnabled(false);
    client.timers.ConnectTimeout->SetEnabled(false);
    main("Sysmsg", 0).Lines.clear();
    main("Sysmsg", 1).Lines.clear();

    client.services.socket.Close();
    // With LoginPending false, the hall's leave-if-possible request is no longer answered with
    // busy-logging-in.
    net.LoginPending = false;
    net.Waiting = net::ConnectionWait::None;

    for (int v = 0; v < kSeats; ++v) {
        main("Tou", v).Picture = 0;
        main("Nid", v).Caption.clear();
        main("Cash", v).Caption.clear();
        main("Level", v).Caption.clear();
        main("OK", v).Visible = false;
        main("Speak", v).Visible = false;
        HandRecord &hand = game.seats.Hands[static_cast<std::size_t>(v)];
        hand.LoginId.clear();
        hand.SeatBit = 0;
        net::VacatePlayer(client, v);
    }
    records::ResetRecordsWindow(client);
    ResetScoreWindow(client);
    table::ResetTalkWindow(client);

    // Unlike ResetGame, both rings are emptied here: with the socket closed, no later bytes can
    // continue a part-received Packet.
    net.Recv.Clear();
    net.Send.Clear();
    game.seats.SeatedCount = 0;
    game.seats.GamesPlayed = 0;
    HideAll(main, "imgLaizi", 4);
    HideAll(main, "CDjiaodizhu", 2);
    HideAll(main, "CDOpration", 2);
    HideAll(main, "CDjiaopai", 3);
    records::RemoveRecordsFile(client);
    game.clocks.TimeoutCount = 0;
    game.clocks.HiddenStopsTimeouts = false;
    cards::ClosePlayPrompt(client);
    // Starts the hall watch, which ends the client if the game hall's window disappears while the
    // socket stays closed.
    net::AwaitLobby(client);
}

// TableReset is cleared and not set again, because the two resets are called directly rather than
// through ResetForNextGame; a later SayReady therefore clears the table once more. ResetGame gets
// false because CloseTable has already emptied the send ring.
void DropTable(Client &client) {
    client.game.TableReset = false;
    CloseTable(client);
    ResetGame(client, false);
    ResetTable(client);
}

void ReturnToLobby(Client &client) {
    // The table is minimised before the hall is restored; RestoreLobby ends the client when no
    // hall window exists.
    client.forms.MainForm.State = platform::WindowState::Minimised;
    net::RestoreLobby(client);
    DropTable(client);
}

}  // namespace tw::game
