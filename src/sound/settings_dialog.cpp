// The sound settings dialog VosSet: six rows that switch at once, OK that
// keeps the changes and Cancel that switches back what changed.
#include "sound/settings_dialog.h"

#include <algorithm>
#include <cmath>

#include "cards/card_counter_panel.h"
#include "cards/hint_press.h"
#include "client/client.h"
#include "sound/sound.h"
#include "table/picture_tables.h"

namespace tw::sound {
namespace {

using platform::Element;
using platform::Form;

// DialogButtonIds entries.
constexpr int kOkPicture = 0;
constexpr int kCancelPicture = 2;
constexpr int kSwitchOffPicture = 4;  // 关闭, shown while the switch is on
constexpr int kSwitchOnPicture = 5;   // 开启, shown while the switch is off
constexpr int kBluePicture = 6;       // 蓝底, shown while the table is green
constexpr int kGreenPicture = 7;      // 绿底, shown while the table is blue

constexpr int kButtonWidth = 65;
constexpr int kButtonHeight = 30;

// Where the dialog stands when shown, in parts of its own size from the
// table window's bottom right corner.
constexpr double kFromBottom = 1.35;
constexpr double kFromRight = 1.1;

bool LargeLayout(const Client &client) {
    return client.table.TableScale >= table::kLargeScale;
}

bool RowIsOn(const Client &client, int row) {
    const SoundState &sound = client.sound;
    switch (row) {
        case kBackgroundRow:
            return sound.BackgroundOn;
        case kEffectsRow:
            return sound.EffectsOn;
        case kFunctionSoundsRow:
            return sound.FunctionSoundsOn;
        case kCardCounterRow:
            return client.cards.cardCounter.On;
        case kLeadHintRow:
            return client.cards.plays.LeadHintOn;
        default:
            return client.table.TableBlue;
    }
}

// Each switch shows what a press does now, so it always follows the real
// state of its row.
void ShowRowPicture(Client &client, int row) {
    const bool on = RowIsOn(client, row);
    int picture = 0;
    if (row == kTableColourRow) {
        picture = on ? kGreenPicture : kBluePicture;
    } else {
        picture = on ? kSwitchOffPicture : kSwitchOnPicture;
    }
    Element &button = client.forms.VosSet("Command2", row);
    table::LoadTablePicture(button, client.table.Pictures.DialogButtonIds, picture);
    // The small table has one colour: its switch stays but does nothing.
    button.Faded = row == kTableColourRow && !LargeLayout(client);
}

// Lays the felt of the chosen colour under everything on the table.
void PaintTable(Client &client) {
    Form &main = client.forms.MainForm;
    Element &pic1 = main("Pic1");
    const Element &source = main(client.table.TableBlue ? "pic4" : "pic3");
    pic1.Picture = source.Picture;
    pic1.Move(0, 0, source.Width, source.Height);
    int lowest = pic1.ZOrder;
    for (const Element &element : main.Elements()) {
        if (&element != &pic1) {
            lowest = std::min(lowest, element.ZOrder - 1);
        }
    }
    pic1.ZOrder = lowest;
}

// Switches a row with its effect and its picture.
void FlipRow(Client &client, int row) {
    SoundState &sound = client.sound;
    switch (row) {
        case kBackgroundRow:
            sound.BackgroundOn = !sound.BackgroundOn;
            if (sound.BackgroundOn) {
                PlayBackgroundMusic(client);
            } else {
                StopSound(client);
            }
            break;
        case kEffectsRow:
            sound.EffectsOn = !sound.EffectsOn;
            break;
        case kFunctionSoundsRow:
            sound.FunctionSoundsOn = !sound.FunctionSoundsOn;
            break;
        case kCardCounterRow:
            cards::SetCardCounterOn(client, !client.cards.cardCounter.On);
            break;
        case kLeadHintRow:
            cards::SetLeadHintOn(client, !client.cards.plays.LeadHintOn);
            break;
        default:
            client.table.TableBlue = !client.table.TableBlue;
            PaintTable(client);
            break;
    }
    ShowRowPicture(client, row);
}

void ClearFlipped(Client &client) {
    client.sound.Settings.Flipped = {};
}

}  // namespace

void WireSettingsDialog(Client &client) {
    Form &dialog = client.forms.VosSet;
    dialog.RouteEvents();
    dialog.OnClick("Command2",
                   [&client](Element &button) { Command2_Click(client, button.Index); });
    dialog.OnClick("Command1",
                   [&client](Element &button) { Command1_Click(client, button.Index); });
    dialog.Events.Unload = [&client] { HideSettingsDialog(client); };
}

void VosSet_Form_Load(Client &client) {
    Form &dialog = client.forms.VosSet;
    const auto &pictures = client.table.Pictures.DialogButtonIds;
    Element &ok = dialog("Command1", kOkButton);
    ok.Move(28, 307, kButtonWidth, kButtonHeight);
    table::LoadTablePicture(ok, pictures, kOkPicture);
    Element &cancel = dialog("Command1", kCancelButton);
    cancel.Move(static_cast<int>(std::lround(ok.Left + 1.4 * ok.Width)), ok.Top, kButtonWidth,
                kButtonHeight);
    table::LoadTablePicture(cancel, pictures, kCancelPicture);
    for (int row = 0; row < kSettingsRows; ++row) {
        const Element &caption = dialog("Image1", row);
        dialog("Command2", row)
            .Move(caption.Left + caption.Width + 20, caption.Top + 3, kButtonWidth, kButtonHeight);
        ShowRowPicture(client, row);
    }
    ClearFlipped(client);
    client.sound.Settings.Loaded = true;
}

void ToggleSettingsDialog(Client &client) {
    Form &dialog = client.forms.VosSet;
    if (dialog.Visible) {
        HideSettingsDialog(client);
        return;
    }
    if (!client.sound.Settings.Loaded) {
        VosSet_Form_Load(client);
    }
    const Form &main = client.forms.MainForm;
    dialog.Top = static_cast<int>(std::lround(main.Height - kFromBottom * dialog.Height));
    dialog.Left = static_cast<int>(std::lround(main.Width - kFromRight * dialog.Width));
    // The dialog may have gone some other way than by OK or Cancel (the boss
    // key hides it): that kept the changes, so nothing is left to undo.
    ClearFlipped(client);
    for (int row = 0; row < kSettingsRows; ++row) {
        ShowRowPicture(client, row);
    }
    dialog.Visible = true;
}

void HideSettingsDialog(Client &client) {
    client.forms.VosSet.Visible = false;
    ClearFlipped(client);
}

void Command2_Click(Client &client, int row) {
    if (row < 0 || row >= kSettingsRows) {
        return;
    }
    if (row == kTableColourRow && !LargeLayout(client)) {
        return;
    }
    auto &flipped = client.sound.Settings.Flipped[static_cast<std::size_t>(row)];
    flipped = !flipped;
    FlipRow(client, row);
}

void Command1_Click(Client &client, int button) {
    client.forms.VosSet.Visible = false;
    if (button == kCancelButton) {
        for (int row = 0; row < kSettingsRows; ++row) {
            if (client.sound.Settings.Flipped[static_cast<std::size_t>(row)]) {
                FlipRow(client, row);
            }
        }
    }
    ClearFlipped(client);
}

}  // namespace tw::sound
