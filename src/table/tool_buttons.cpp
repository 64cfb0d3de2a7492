// The tool buttons and the table's keys.
#include "table/tool_buttons.h"

#include "client/client.h"
#include "game/score_sheet.h"
#include "net/leaving.h"
#include "net/lobby_link.h"
#include "net/startup.h"
#include "records/game_records.h"
#include "sound/settings_dialog.h"
#include "table/chat.h"
#include "table/player_card.h"

namespace tw::table {

namespace {

void ShowOrHideScore(Client &client) {
    platform::Form &score = client.forms.Score;
    if (score.Visible) {
        score.Visible = false;
    } else {
        game::ShowScoreWindow(client);
    }
}

// Minimises the table, remembering how it was shown.
void MinimiseTable(Client &client) {
    platform::Form &main = client.forms.MainForm;
    if (main.State != platform::WindowState::Minimised) {
        client.table.Buttons.StateBeforeHiding = main.State;
    }
    main.State = platform::WindowState::Minimised;
}

}  // namespace

void AnNiu_Click(Client &client, int index) {
    switch (index) {
        case kSendButton:
            SendChatButton_Click(client);
            break;
        case kChatButton:
            ToggleTalk(client);
            break;
        case kContinueButton:
            if (client.game.seats.LeaveOnContinue) {
                net::LeaveOnContinue_Click(client);
            } else {
                game::ContinueButton_Click(client);
            }
            break;
        case kSettingsButton:
            sound::ToggleSettingsDialog(client);
            break;
        case kHideButton:
            HideTable(client);
            break;
        case kScoreButton:
            ShowOrHideScore(client);
            break;
        case kHistoryButton:
            records::ToggleRecordsWindow(client);
            break;
        case kRulesButton:
            net::OpenInformationPage(client);
            break;
        case kExitButton:
            net::ToggleExitDialog(client);
            break;
        default:
            break;
    }
}

void HideTable(Client &client) {
    MinimiseTable(client);
    table::Forms &forms = client.forms;
    for (platform::Form *window : {&forms.Hero, &forms.Score, &forms.Talk}) {
        window->Visible = false;
    }
    sound::HideSettingsDialog(client);
    // The card would stay on the desktop over a minimised table.
    HidePlayerCard(client);
}

void BossKey(Client &client) {
    game::GameState &game = client.game;
    game.clocks.HiddenStopsTimeouts = true;
    game.clocks.HiddenShortensTurn = true;
    // While the table is hidden every turn runs out at once.
    game.clocks.TurnTime = 0;
    table::Forms &forms = client.forms;
    for (platform::Form *window : {&forms.Information, &forms.Talk, &forms.frmExit, &forms.Hero,
                                   &forms.Score, &forms.ChuPai, &forms.frmOtherExit}) {
        window->Visible = false;
    }
    sound::HideSettingsDialog(client);
    MinimiseTable(client);
    // Ends the client when the game hall is gone.
    net::MinimizeLobby(client);
}

bool HiddenByBossKey(const Client &client) {
    // The table closes with the flag cleared: a table that was dropped
    // meanwhile is not brought back.
    return client.game.clocks.HiddenStopsTimeouts &&
           client.forms.MainForm.State == platform::WindowState::Minimised;
}

void RestoreFromBossKey(Client &client) {
    if (!HiddenByBossKey(client)) {
        return;
    }
    client.forms.MainForm.State = client.table.Buttons.StateBeforeHiding;
    net::MainForm_Form_Resize(client);
}

void MainForm_KeyDown(Client &client, platform::Element *focus, int keyCode, int /*shift*/) {
    if (keyCode == platform::key::F1) {
        // From anywhere on the table, the chat line too. Where a minimised
        // window still gets keys, a second F1 brings the table back.
        if (HiddenByBossKey(client)) {
            RestoreFromBossKey(client);
        } else {
            BossKey(client);
        }
    }
    if (focus != nullptr) {
        return;  // the other keys belong to the text box
    }
    ButtonsState &keys = client.table.Buttons;
    if (keyCode == kAltKey) {
        keys.AltPressed = true;
    } else if (keyCode == kCKey) {
        keys.CPressed = true;
    } else {
        keys.AltPressed = false;
        keys.CPressed = false;
    }
    if (keys.AltPressed && keys.CPressed) {
        keys.AltPressed = false;
        keys.CPressed = false;
        ShowTalkByKey(client);
    }
    if (keyCode == platform::key::Escape) {
        net::ToggleExitDialog(client);
    }
}

void WireToolButtons(Client &client) {
    client.forms.MainForm.OnClick(
        "AnNiu", [&client](platform::Element &button) { AnNiu_Click(client, button.Index); });
}

void WireKeys(Client &client) {
    client.forms.MainForm.OnKeyDown([&client](platform::Element *focus, int keyCode, int shift) {
        MainForm_KeyDown(client, focus, keyCode, shift);
    });
}

}  // namespace tw::table
