// Connects the table window's input to the subsystems: each wires its own
// controls, by name, here in one place.
#include "client/events.h"

#include "cards/auto_play.h"
#include "cards/hand_display.h"
#include "cards/keyboard_play.h"
#include "cards/play_submission.h"
#include "cards/reading_dialog.h"
#include "client/client.h"
#include "game/bidding.h"
#include "game/kicks.h"
#include "game/landlord.h"
#include "game/score_sheet.h"
#include "net/leaving.h"
#include "net/startup.h"
#include "records/game_records.h"
#include "sound/settings_dialog.h"
#include "table/button_looks.h"
#include "table/chat.h"
#include "table/player_card.h"
#include "table/tool_buttons.h"
#include "table/web_panes.h"

namespace tw {

// Runs once from the Client constructor, after the socket events are set. Every handler captures
// the client by reference, so none may run after the client is destroyed.
void WireEvents(Client &client) {
    platform::Form &main = client.forms.MainForm;
    main.RouteEvents();
    // Only resize and unload of the main form are handled here, both by the network layer; the
    // other controls are left to the subsystem calls below.
    main.Events.Resize = [&client] { net::MainForm_Form_Resize(client); };
    main.Events.Unload = [&client] { net::MainForm_Form_Unload(client); };

    // Each subsystem attaches handlers to its own controls by name. A new control's handler goes
    // in that subsystem's wiring call, not here.
    cards::WireHandControls(client);
    cards::WirePlayControls(client);
    cards::WireReadingDialog(client);
    cards::WireAutoPlay(client);
    game::WireCallButtons(client);
    game::WireBidButtons(client);
    game::WireKickButtons(client);
    net::WireLeavingButtons(client);
    table::WireToolButtons(client);
    table::WireHoverLooks(client);
    table::WireKeys(client);
    cards::WireKeyboardPlay(client);
    table::WirePlayerCard(client);
    game::WireScoreWindow(client);
    records::WireRecordsWindow(client);
    table::WireChat(client);
    sound::WireSettingsDialog(client);
    table::WireWebPanes(client);
}

}  // namespace tw
