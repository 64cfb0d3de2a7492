// The prompts of the landlord stage and the kicks.
#include "game/prompts.h"

#include "cards/play_submission.h"
#include "client/client.h"

namespace tw::game {

// The call prompt and the bid prompt share the round's AwaitingCall flag, so closing either one
// ends the wait for a local call, even if the other prompt's buttons are still showing.
void CloseCallPrompt(Client &client) {
    platform::Form &main = client.forms.MainForm;
    main("CDjiaodizhu", 0).Visible = false;
    main("CDjiaodizhu", 1).Visible = false;
    client.game.round.AwaitingCall = false;
}

void CloseBidPrompt(Client &client) {
    platform::Form &main = client.forms.MainForm;
    // Each bid button is both hidden and disabled, so a button that is hidden but still enabled
    // cannot take a click.
    for (int i = 0; i < kBidButtons; ++i) {
        platform::Element &button = main("btnJiaofen", i);
        button.Visible = false;
        button.Enabled = false;
    }
    client.game.round.AwaitingCall = false;
}

void CloseKickOffer(Client &client) {
    platform::Form &main = client.forms.MainForm;
    main("CDOpration", 0).Visible = false;
    main("CDOpration", 1).Visible = false;
    client.game.round.OfferedKick = 0;
}

// Closes the call prompt, bid prompt and kick offer in turn; the play prompt is closed through the
// cards module's own function.
void CloseAllPrompts(Client &client) {
    CloseCallPrompt(client);
    CloseBidPrompt(client);
    CloseKickOffer(client);
    cards::ClosePlayPrompt(client);
}

void SetContinueLocked(Client &client, bool locked) {
    // The lock flag that ContinueButton_Click checks and the faded look of AnNiu(kContinueButton)
    // are always set together, so the button's look matches whether it works.
    client.game.ButtonLocked[kContinueButton] = locked;
    client.forms.MainForm("AnNiu", kContinueButton).Faded = locked;
}

}  // namespace tw::game
