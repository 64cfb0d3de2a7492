// Which handler answers which click, key and window event.
#include "client/events.h"

#include "cards/hand_display.h"
#include "client/client.h"
#include "net/leaving.h"
#include "net/startup.h"

namespace tw {

namespace {

// The common entry of the six play buttons; the sort (3) and restore (5)
// buttons need no turn of the player's own.
void OperationClick(Client &client, int index) {
    client.forms.ChuPai.Visible = false;
    if (!client.net.LoggedIn) {
        return;
    }
    if (index == 3) {
        cards::SortButton_Click(client);
    } else if (index == 5) {
        cards::LowerAllCards(client);
    }
}

void MainFormMouseDown(Client &client, platform::Element &element, platform::MouseButton button) {
    if (element.Name == "cardImage0" && button == platform::MouseButton::Left &&
        cards::IsHandSlot(client, element.Index)) {
        cards::RaiseCard(client, element.Index);
    }
}

void MainFormClick(Client &client, platform::Element &element) {
    if (element.Name == "Operation") {
        OperationClick(client, element.Index);
    } else if (element.Name == "AnNiu") {
        switch (element.Index) {
            case 2:
                if (client.game.LeaveOnContinue) {
                    net::LeaveOnContinue_Click(client);
                }
                break;
            case 7:
                net::OpenInformationPage(client);
                break;
            case 8:
                net::ToggleExitDialog(client);
                break;
            default:
                break;
        }
    }
}

}  // namespace

void WireEvents(Client &client) {
    platform::Form &main = client.forms.MainForm;
    main.Events.Click = [&client](platform::Element &element) { MainFormClick(client, element); };
    main.Events.MouseDown = [&client](platform::Element &element, platform::MouseButton button, int,
                                      int, int) { MainFormMouseDown(client, element, button); };
    main.Events.Resize = [&client] { net::MainForm_Form_Resize(client); };
    main.Events.Unload = [&client] { net::MainForm_Form_Unload(client); };

    client.forms.frmExit.Events.Click = [&client](platform::Element &element) {
        if (element.Name == "pbCloseMe") {
            net::frmExit_pbCloseMe_Click(client);
        } else if (element.Name == "pbCancel") {
            net::frmExit_pbCancel_Click(client);
        }
    };
    client.forms.frmExit.Events.Unload = [&client] { net::frmExit_pbCancel_Click(client); };
    client.forms.frmOtherExit.Events.Click = [&client](platform::Element &element) {
        if (element.Name == "imgOK") {
            net::frmOtherExit_imgOK_Click(client);
        } else if (element.Name == "imgCancel") {
            net::frmOtherExit_imgCancel_Click(client);
        }
    };
    client.forms.frmOtherExit.Events.Unload = [&client] {
        client.forms.frmOtherExit.Visible = false;
    };
}

}  // namespace tw
