// The two table resets.
#include "game/reset.h"

#include <string>

#include "cards/card_counter_panel.h"
#include "cards/play_display.h"
#include "cards/play_submission.h"
#include "client/client.h"

namespace tw::game {

namespace {

// Design units to pixels, truncated.
int Scaled(double designUnits, double scale) {
    // The cast truncates toward zero, so 565 design units at a scale of 0.9 give 508.5, which
    // becomes 508 pixels.
    return static_cast<int>(designUnits * scale);
}

void HideAll(platform::Form &form, const std::string &name, int count) {
    for (int i = 0; i < count; ++i) {
        form(name, i).Visible = false;
    }
}

}  // namespace

// Any previous-trick view is ended before the card pictures below are cleared, so that the view
// cannot restore pictures this reset hides.
void ResetTable(Client &client) {
    cards::EndPreviousTrickView(client);
    platform::Form &main = client.forms.MainForm;
    GameState &game = client.game;
    const double scale = client.table.TableScale;

    HideAll(main, "Speak", 3);
    client.forms.Talk.Visible = false;

    // The play anchors are design positions multiplied by TableScale. Seat 0 gets only its first
    // anchor, while seats 1 and 2 get both. At scale 1, seat 1's anchors are (220,280) and
    // (100,280).
    game.Hands[0].PlayAnchor1 = {Scaled(500, scale), Scaled(400, scale)};
    game.Hands[1].PlayAnchor1 = {Scaled(220, scale), Scaled(280, scale)};
    game.Hands[1].PlayAnchor2 = {Scaled(100, scale), Scaled(280, scale)};
    game.Hands[2].PlayAnchor1 = {Scaled(800, scale), Scaled(280, scale)};
    game.Hands[2].PlayAnchor2 = {Scaled(600, scale), Scaled(280, scale)};
    game.HandTop = Scaled(565, scale);

    // Every slot in all three picture rows loses its picture and is hidden. Only the own row,
    // cardImage0, is resized to 90 by 120 design units.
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

    client.plays.ShownPlays = {};
    client.plays.PreviousPlays = {};
    client.plays.WildFrames = {};
    game.BaseScore = 0;
    HideAll(main, "imgLzkuang", 4);
    HideAll(main, "imgLaizi", 4);

    // BuildSheetLines reads BombList[0] as the number of elements that follow it. Setting only
    // that element to zero empties the list, and the older entries stay behind unread.
    game.BombList[0] = 0;
    game.LastPlayKind = 0;
    game.LastPlayCount = 0;
    cards::ClosePlayPrompt(client);
    game.ShownCardBase = {0, 0};
    client.plays.FirstPlay = true;
    game.LastSpeaker = 0;
    game.OfferedKick = 0;
    cards::ClearCardCounter(client);
}

void ResetGame(Client &client, bool full) {
    GameState &game = client.game;
    for (std::size_t v = 0; v < kSeats; ++v) {
        HandRecord &hand = game.Hands[v];
        hand.ScoreChange = 0;
        hand.IsLandlord = false;
        for (CardSlot &card : hand.Cards) {
            // A slot of -1 means that no picture belongs to the card; RevealHand skips any slot
            // outside 0..kMaxCards-1.
            card.Slot = -1;
        }
        hand.CardCount = 0;
        game.FinalScores[v] = 0;
    }
    game.SeatMessageCount = 0;
    // A value of -1 means no last player and no wild card. The score sheet plays its closing voice
    // only for a LastPlayer in the range 0..kSeats-1.
    game.LastPlayer = -1;
    game.WildCard = -1;
    game.GameInProgress = false;
    if (full) {
        // Only what was queued for the server goes: bytes already received
        // may hold the next deal, and cutting a part-received Packet would
        // misalign every Packet after it.
        client.net.Send.Clear();
    }
}

}  // namespace tw::game
