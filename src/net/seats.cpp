// The seat messages and the end-of-table notices.
#include "net/seats.h"

#include <cmath>
#include <cstdio>

#include "client/client.h"
#include "client/texts.h"
#include "game/clocks.h"
#include "game/prompts.h"
#include "game/table_lifecycle.h"
#include "net/lobby_link.h"
#include "net/protocol/seat_messages.h"
#include "net/protocol/session_messages.h"
#include "net/pump.h"
#include "net/send_queue.h"
#include "records/game_records.h"
#include "table/forms.h"

namespace tw::net {

namespace {

constexpr double kMiddleTierGold = 20000;
constexpr double kTopTierGold = 60000;

// Reads the leading decimal digits and stops at the first other character: "12a" gives 12, while
// "" or "x1" gives 0.
int DigitsValue(const std::string &digits) {
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') {
            break;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

// Gold travels as an unsigned 64-bit number, beyond any signed integer type.
std::string WholeNumber(double value) {
    char text[32];
    // Rounds down before printing so that no fraction shows: 1234.9 prints as "1234".
    std::snprintf(text, sizeof text, "%.0f", std::floor(value));
    return text;
}

std::string Clock(const platform::TimeOfDay &time) {
    // Fields are not zero-padded, so 9:05:03 prints as 9:5:3.
    return std::to_string(time.Hour) + ":" + std::to_string(time.Minute) + ":" +
           std::to_string(time.Second);
}

void ShowFace(Client &client, platform::Element &element, int face) {
    table::LoadTablePicture(element, client.table.Pictures.AvatarIds, face);
}

// Clears the seat of position v from the table (not the own seat).
void ClearSeat(Client &client, int v) {
    platform::Form &main = client.forms.MainForm;
    // ClearSeat sets TableReset to false, so HandleSeatTaken resets the table again when the seat
    // is refilled.
    client.game.TableReset = false;
    --client.game.seats.SeatedCount;
    main("OK", v).Visible = false;
    main("Tou", v).Picture = 0;
    main("Nid", v).Caption.clear();
    main("Cash", v).Caption.clear();
    main("Level", v).Caption.clear();
    // Clearing LoginId stops later id lookups from matching this seat; VacatePlayer then wipes the
    // profile.
    client.game.seats.Hands[static_cast<std::size_t>(v)].LoginId.clear();
    VacatePlayer(client, v);
}

void ResetWhenBothOpponentsReady(Client &client) {
    platform::Form &main = client.forms.MainForm;
    // Positions 1 and 2 are the other two seats; the table resets only when both show their OK
    // picture.
    if (main("OK", 1).Visible && main("OK", 2).Visible) {
        game::ResetForNextGame(client, false);
        game::KeepNextGameWaitInView(client);
    }
}

void EndSpectating(Client &client) {
    if (client.net.Command.Spectator) {
        client.services.desktop.MessageBox("", texts::kSpectatingOver);
        client.services.desktop.Terminate(0);
    }
}

void BringToFront(platform::Form &form, const char *name, int index) {
    platform::Element &element = form(name, index);
    element.Visible = true;
    form.BringToFront(element);
}

}  // namespace

// Example: 19999 gives tier 0, 20000 to 59999 give tier 1, and 60000 and above give tier 2.
int ReadyTier(double gold) {
    if (gold >= kTopTierGold) {
        return 2;
    }
    return gold >= kMiddleTierGold ? 1 : 0;
}

// An empty code counts as "m1". Codes of two or three characters use the digits after the first
// character, minus one; codes of other lengths keep `tier`. A leading 'w' adds 10. Examples: "m1"
// gives 0, "w3" gives 12, "m12" gives 0 because 11 is out of range, and "w" with tier 1 gives 11.
int FaceIndexOf(const std::string &avatarCode, int tier) {
    const std::string code = avatarCode.empty() ? "m1" : avatarCode;
    int face = tier;
    if (code.size() == 2 || code.size() == 3) {
        face = DigitsValue(code.substr(1)) - 1;
        // Codes outside 1..10 show the first face rather than none.
        if (face >= 10 || face < 0) {
            face = 0;
        }
    }
    if (code[0] == 'w') {
        face += 10;
    }
    return face;
}

void HandleSeatTaken(Client &client, const protocol::SeatTaken &seat) {
    game::GameState &game = client.game;
    platform::Form &main = client.forms.MainForm;

    game.seats.LeaveOnContinue = false;
    ++game.seats.SeatMessageCount;
    // The own seat bit is learned once, from the low four bits of the first message's OwnSeatMask,
    // and every view position is computed against it.
    if (game.seats.Hands[0].SeatBit == 0) {
        game.seats.Hands[0].SeatBit = seat.OwnSeatMask & 0x0F;
    }
    const int v = game::ViewPosOf(seat.SeatMask, game.seats.Hands[0].SeatBit);
    const auto at = static_cast<std::size_t>(v);
    if (v == 0) {
        game::SetContinueLocked(client, false);
    }
    // A repeated message for a login id already shown returns here, before SeatedCount rises,
    // although SeatMessageCount has already counted it.
    for (int other = 0; other < game::kSeats; ++other) {
        if (!main("Nid", other).Caption.empty() &&
            game.seats.Hands[static_cast<std::size_t>(other)].LoginId == seat.LoginId) {
            return;  // already seated
        }
    }
    // The third seated player maximises the table and minimises the lobby.
    if (++game.seats.SeatedCount == 3) {
        main.State = platform::WindowState::Maximised;
        MinimizeLobby(client);
    }
    game.seats.Hands[at].LoginId = seat.LoginId;
    // The own seat keeps the bit taken from OwnSeatMask.
    if (v != 0) {
        game.seats.Hands[at].SeatBit = seat.SeatMask;
    }

    game::PlayerInfo &player = client.game.seats.Players[at];
    const protocol::PlayerProfile &p = seat.Profile;
    // VoiceByte is not part of the profile, so its old value is carried over.
    const std::uint8_t voiceByte = player.VoiceByte;
    player = {p.Nickname,
              p.AvatarCode.empty() ? "m1" : p.AvatarCode,
              p.Gender,
              p.Residence,
              static_cast<double>(p.Points),
              static_cast<double>(p.Credit),
              static_cast<double>(p.Gold),
              p.LevelTitle,
              p.Logins,
              p.Drops,
              p.Wins,
              p.Losses,
              p.Title,
              p.VoiceCode1,
              p.VoiceCode2,
              voiceByte};

    // The gold tier picks the OK picture and, for avatar codes that are not two or three
    // characters long, the face.
    const int tier = ReadyTier(player.Gold);
    table::LoadTablePicture(main("OK", v), client.table.Pictures.OkButtonIds, tier);
    if (seat.Ready) {
        BringToFront(main, "OK", v);
    }
    ResetWhenBothOpponentsReady(client);

    const int face = FaceIndexOf(player.AvatarCode, tier);
    ShowFace(client, main("Tou", v), face);
    main("Nid", v).Caption = "[" + player.Title + "] " + player.Nickname;
    main("Cash", v).Caption = WholeNumber(player.Gold) + texts::kGoldUnit;
    main("Level", v).Caption = player.LevelTitle;
    for (const char *label : {"Nid", "Cash", "Level"}) {
        main.BringToFront(main(label, v));
    }
    client.forms.Score("ID", v).Caption = player.Nickname;
    client.forms.Hero("ID", v).Caption = player.Nickname;
    ShowFace(client, client.forms.Score("Tou", v), face);
    ShowFace(client, client.forms.Hero("Tou", v), face);

    // ClearSeat sets TableReset to false, so a table refilled to three after a departure is reset
    // again here.
    if (game.seats.SeatedCount == 3 && !game.TableReset) {
        game::ResetForNextGame(client, false);
        game::KeepNextGameWaitInView(client);
        table::ShowNotice(main("Sysmsg", 0), texts::kGameStartsSoon);
    }
    // Raised to 4 so that the score and history buttons are unlocked only once, on the third seat
    // message.
    if (game.seats.SeatMessageCount == 3) {
        game.seats.SeatMessageCount = 4;
        game.ButtonLocked[game::kScoreButton] = false;
        game.ButtonLocked[game::kHistoryButton] = false;
    }
}

void HandleReadyReport(Client &client, const protocol::ReadyReport &report) {
    platform::Form &main = client.forms.MainForm;
    // Only Ready == 1 shows the OK picture, but any value still runs the reset check.
    if (report.Ready == 1) {
        for (int v = 0; v < game::kSeats; ++v) {
            if (!main("Nid", v).Caption.empty() &&
                client.game.seats.Hands[static_cast<std::size_t>(v)].LoginId == report.LoginId) {
                BringToFront(main, "OK", v);
            }
        }
    }
    ResetWhenBothOpponentsReady(client);
}

void HandleSeatLeft(Client &client, const protocol::SeatLeft &left) {
    // The own login id means the local player is the one removed, and the client exits.
    if (left.LoginId == client.game.seats.Hands[0].LoginId) {
        // The server has taken the local player off the table.
        client.services.desktop.Terminate(0);
    }
    Disarm(client.net.Channels[kStartClock]);
    // Position 0 is skipped. An empty id matches nothing, because cleared seats hold empty ids.
    for (int v = 1; v < game::kSeats; ++v) {
        if (!left.LoginId.empty() &&
            left.LoginId == client.game.seats.Hands[static_cast<std::size_t>(v)].LoginId) {
            // Copied before ClearSeat, whose VacatePlayer clears the nickname.
            const std::string nickname =
                client.game.seats.Players[static_cast<std::size_t>(v)].Nickname;
            ClearSeat(client, v);
            table::ShowNotice(
                client.forms.MainForm("Sysmsg", 0),
                nickname + texts::kLeftTheGame + Clock(client.services.clock.LocalTime()));
        }
    }
    EndSpectating(client);
}

void HandleSeatQuit(Client &client, const protocol::SeatQuit &quit) {
    // Reasons 0 and 2 are ignored, and so is a kQuit whose seat mask is above 14. Any other reason
    // that is not kQuit is handled below as a gold shortage.
    if (quit.Reason == 0 || quit.Reason == 2) {
        return;
    }
    if (quit.Reason == protocol::SeatQuit::kQuit && quit.SeatMask > 14) {
        return;
    }
    // Only the low four bits of the mask name the seat.
    const int v = game::ViewPosOf(quit.SeatMask & 0x0F, client.game.seats.Hands[0].SeatBit);
    const std::string nickname = client.game.seats.Players[static_cast<std::size_t>(v)].Nickname;
    Disarm(client.net.Channels[kStartClock]);
    client.game.GameInProgress = false;

    if (quit.Reason == protocol::SeatQuit::kQuit) {
        if (v != 0) {
            ClearSeat(client, v);
            table::ShowNotice(
                client.forms.MainForm("Sysmsg", 0),
                nickname + texts::kQuitTheGame + Clock(client.services.clock.LocalTime()));
            records::ShowRecordsWindow(client);
            // The nickname is captured by value because the seat is already cleared; the lobby
            // return waits for the pause to end.
            PauseThen(client, [&client, nickname] {
                PlaceOtherExit(client, texts::kPlayer + nickname + texts::kQuitGameOver);
                game::ReturnToLobby(client);
                EndSpectating(client);
            });
            return;
        }
        // An own quit shows no notice and only ends a spectator's session.
        EndSpectating(client);
        return;
    }

    client.forms.MainForm("Sysmsg", 0).Lines.clear();
    // An own shortage keeps the own-gold text; another seat's shortage names that player and
    // closes the socket.
    std::string notice = texts::kOwnGoldShort;
    if (v != 0) {
        ClearSeat(client, v);
        client.services.socket.Close();
        notice = texts::kPlayer + nickname + texts::kGoldShortGameOver;
    }
    client.forms.Score.Visible = true;
    PauseThen(client, [&client, notice] {
        PlaceOtherExit(client, notice);
        game::ReturnToLobby(client);
        EndSpectating(client);
    });
}

void HandleRemoved(Client &client, const protocol::Removed &removed) {
    auto rest = [&client, reason = removed.Reason] {
        PlaceOtherExit(client, reason);
        game::ReturnToLobby(client);
        for (int v = 0; v < game::kSeats; ++v) {
            client.forms.Hero("sunScore", v).Caption.clear();
        }
        client.game.seats.RunTotals = {};
    };
    // A minimised table skips the records window and the pause, and returns to the lobby at once.
    if (client.forms.MainForm.State != platform::WindowState::Minimised) {
        records::ShowRecordsWindow(client);
        PauseThen(client, rest);
    } else {
        rest();
    }
}

void SendReady(Client &client) {
    SendPacket(client, protocol::ReadyOrLeave{client.game.seats.Hands[0].SeatBit, true}.Encode());
}

void VacatePlayer(Client &client, int viewPos) {
    game::PlayerInfo &player = client.game.seats.Players[static_cast<std::size_t>(viewPos)];
    // A default PlayerInfo replaces the profile; only Title and the three voice fields survive.
    game::PlayerInfo vacated;
    vacated.Title = player.Title;
    vacated.VoiceCode1 = player.VoiceCode1;
    vacated.VoiceCode2 = player.VoiceCode2;
    vacated.VoiceByte = player.VoiceByte;
    player = vacated;
}

void PlaceOtherExit(Client &client, const std::string &text) {
    platform::Form &dialog = client.forms.frmOtherExit;
    const platform::Form &main = client.forms.MainForm;
    dialog("Label1").Caption = text;
    const auto &buttons = client.table.Pictures.DialogButtonIds;
    table::LoadTablePicture(dialog("imgOK"), buttons, 0);
    table::LoadTablePicture(dialog("imgCancel"), buttons, 2);
    // The dialog is centred over the main table and made topmost before it is shown.
    platform::CentreOver(dialog, main);
    dialog.Topmost = true;
    dialog.Visible = true;
}

void PauseThen(Client &client, std::function<void()> then) {
    // While Paused is true, IsWaiting reports a wait, so a tick channel whose work calls this
    // suspends the rest of its tick.
    client.net.Paused = true;
    client.timers.Pause->Start([&client, then = std::move(then)] {
        // Paused is cleared before the continuation runs and ResumeTick comes last, so a suspended
        // tick goes on only after the continuation's changes. If no tick was suspended, ResumeTick
        // does nothing.
        client.net.Paused = false;
        then();
        ResumeTick(client);
    });
}

}  // namespace tw::net
