// The player card.
#include "table/player_card.h"

#include <cmath>
#include <string>

#include "client/client.h"
#include "client/texts.h"
#include "game/sheet_lines.h"

namespace tw::table {

namespace {

// The card beside the face of ViewPos v, as fractions of the table: the
// table window may be wider or taller than the table, which then stands
// centred in it, so the card is placed over the table itself.
void PlaceCard(Client &client, int viewPos) {
    const platform::Form &main = client.forms.MainForm;
    const platform::Element &table = main("Pic1");
    const int width = table.Width;
    const int height = table.Height;
    const int tableLeft = std::max(0, main.Width - width) / 2;
    const int tableTop = std::max(0, main.Height - height) / 2;
    int left = 0;
    double top = 0.11 * height;
    if (viewPos == 0) {
        top = (client.table.TableScale < 1.0 ? 0.3 : 0.42) * height;
    } else if (viewPos == 2) {
        left = static_cast<int>(std::lround(2.0 * width)) / 3;
    }
    platform::Form &card = client.forms.Information;
    card.Left = main.Left + tableLeft + left;
    card.Top = main.Top + tableTop + static_cast<int>(top);
}

void FillCard(Client &client, const game::PlayerInfo &player) {
    platform::Form &card = client.forms.Information;
    const std::string values[kPlayerCardLines] = {
        player.Nickname,
        player.Gender != 0 ? texts::kMale : texts::kFemale,
        player.Residence,
        game::AmountText(player.Points),
        game::AmountText(player.Credit),
        std::to_string(player.Logins),
        std::to_string(player.Drops),
        std::to_string(player.Wins),
        std::to_string(player.Losses),
    };
    for (int i = 0; i < kPlayerCardLines; ++i) {
        card("Inf", i).Caption = values[i];
    }
}

}  // namespace

void Tou_MouseMove(Client &client, int viewPos) {
    platform::Form &card = client.forms.Information;
    if (card.Visible || viewPos < 0 || viewPos >= game::kSeats) {
        return;
    }
    const game::PlayerInfo &player = client.game.seats.Players[static_cast<std::size_t>(viewPos)];
    if (player.Nickname.empty()) {
        return;
    }
    PlaceCard(client, viewPos);
    FillCard(client, player);
    card.Visible = true;
}

void HidePlayerCard(Client &client) {
    client.forms.Information.Visible = false;
}

void WirePlayerCard(Client &client) {
    client.forms.MainForm.OnMouseMove("Tou", [&client](platform::Element *face, int, int, int) {
        Tou_MouseMove(client, face->Index);
    });
}

}  // namespace tw::table
