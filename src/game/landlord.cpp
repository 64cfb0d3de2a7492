// The call-landlord stage and the landlord's announcement.
#include "game/landlord.h"

#include <string>

#include "cards/card_counter_panel.h"
#include "cards/hand_display.h"
#include "cards/play_display.h"
#include "cards/rules/card.h"
#include "cards/seat_view.h"
#include "client/client.h"
#include "game/clocks.h"
#include "game/prompts.h"
#include "game/table_lifecycle.h"
#include "net/send_queue.h"
#include "table/layout.h"
#include "table/picture_tables.h"

namespace tw::game {

namespace {

void ShowPassBubble(Client &client, int viewPos) {
    ShowSpeechBubble(client, viewPos,
                     table::PictureId(client.table.Pictures.BubbleIds, PassBubble(viewPos)));
}

// AwaitingCall is set so that ExpireTurnClock passes the call when the countdown runs out.
// Pictures are reloaded only when the server asks for them.
void OpenCallPrompt(Client &client, bool withPictures) {
    platform::Form &main = client.forms.MainForm;
    client.game.round.AwaitingCall = true;
    if (withPictures) {
        table::LoadResourcePicture(main("CDjiaodizhu", kCallButton), kCallPicture);
        table::LoadResourcePicture(main("CDjiaodizhu", kPassCall), kGiveUpPicture);
    }
    main("CDjiaodizhu", kCallButton).Visible = true;
    main("CDjiaodizhu", kPassCall).Visible = true;
    StartCountdown(client, 0, kCallSeconds, Clock::Turn);
}

// The landlord has called. Every bubble is hidden, including the caller's, the prompt closes and
// the stakes take the server's BaseScore. The wild cards show only now.
void LandlordCalled(Client &client, const protocol::CallStage &stage, int reported) {
    GameState &game = client.game;
    ArmBubbleTimer(client);
    ChangeSpeaker(client, reported);
    for (int v = 0; v < kSeats; ++v) {
        client.forms.MainForm("Speak", v).Visible = false;
    }
    game.round.CallAnswered = true;
    CloseCallPrompt(client);
    game.round.BaseScore = static_cast<std::int32_t>(stage.BaseScore);
    ShowStakes(client);
    AnnounceLandlord(client, reported);
    ShowWildCards(client);
}

}  // namespace

// Checks in a fixed order: a bottom-card message adds the cards and stops; a call announces the
// landlord and stops. A pass shows its bubble, and after that Prompt decides whether the round
// resets, who is asked next, or nothing happens.
void HandleCallStage(Client &client, const protocol::CallStage &stage) {
    GameState &game = client.game;
    const int reported = ViewPosOfSeat(client.game, stage.ReportedSeatMask);
    const int asked = ViewPosOfSeat(client.game, stage.AskedSeatMask);

    if (stage.BottomCardMessage) {
        // The bubble timer is armed only when the local player receives the bottom cards.
        if (reported == 0) {
            ArmBubbleTimer(client);
        }
        AddBottomCards(client, reported, stage.BottomCards);
        return;
    }
    if (stage.Action == protocol::CallStage::kCalled) {
        LandlordCalled(client, stage, reported);
        return;
    }
    if (stage.Action == protocol::CallStage::kPassed) {
        if (reported > 0) {
            ShowPassBubble(client, reported);
        } else {
            // The server has the local answer: its prompt is over.
            CloseCallPrompt(client);
        }
    }
    // The reset runs only while GameInProgress is set.
    if (stage.Prompt == protocol::CallStage::kEverybodyPassed && game.GameInProgress) {
        ResetForNextGame(client, true);
        return;
    }
    // Prompt 0 asks nobody; only the pass bubble above has shown.
    if (stage.Prompt == 0) {
        return;
    }
    // Only the low three bits of AskedSeatMask are compared with the own seat mask.
    if ((stage.AskedSeatMask & 7) == OwnSeatMask(client.game)) {
        OpenCallPrompt(client, (stage.Prompt & protocol::CallStage::kWithPictures) != 0);
        return;
    }
    // Another seat is asked: nothing waits for the local player now.
    CloseCallPrompt(client);
    // A countdown starts only at positions 1 and 2.
    if (asked > 0) {
        StartCountdown(client, asked, kCallSeconds, Clock::Turn);
    }
}

void CDjiaodizhu_Click(Client &client, int index) {
    client.forms.ChuPai.Visible = false;
    if (!client.net.LoggedIn) {
        return;
    }
    GameState &game = client.game;
    // Set before the index is checked, so after any click the turn clock's time-out no longer
    // passes the call.
    game.round.CallAnswered = true;
    HideCountdown(client);
    StopClock(client, Clock::Start);
    // The turn clock too: left running it would warn behind a closed prompt.
    StopClock(client, Clock::Turn);
    CloseCallPrompt(client);
    // The call button sends true and the pass button false; other indexes only close the prompt.
    if (index == kCallButton || index == kPassCall) {
        net::SendPacket(
            client, protocol::CallAnswer{OwnSeatMask(client.game), index == kCallButton}.Encode());
    }
}

void ShowStakes(Client &client) {
    platform::Form &main = client.forms.MainForm;
    // The multiplier starts at 1 each time the stakes are shown, before ShowMultiplier is called.
    client.game.round.Multiplier = 1;
    main("lblDifen").Caption = std::to_string(client.game.round.BaseScore);
    cards::ShowMultiplier(client);
    for (const char *name : {"lblDifen", "lblBeishu", "imgDifen", "imgBeishu"}) {
        main(name).Visible = true;
    }
}

void AnnounceLandlord(Client &client, int viewPos) {
    client.game.seats.Hands[static_cast<std::size_t>(viewPos)].IsLandlord = true;
    table::PlaceLandlordMarker(client, viewPos);
    client.forms.MainForm("imgDizhu").Visible = true;
}

// Counts and remembers the bottom cards, turns their table pictures face up, then adds them to the
// hand of viewPos. HandleDeal clears the BottomCardsAdded guard for each game.
void AddBottomCards(Client &client, int viewPos,
                    const std::array<protocol::WireCard, protocol::kBottomCards> &cards) {
    GameState &game = client.game;
    platform::Form &main = client.forms.MainForm;
    // A repeated message would add the cards twice.
    if (game.round.BottomCardsAdded) {
        return;
    }
    game.round.BottomCardsAdded = true;
    cards::CountBottomCards(client, viewPos, cards);
    cards::RememberBottomCards(client, cards);
    for (int c = 0; c < protocol::kBottomCards; ++c) {
        const int face = rules::FaceIndexOf(cards[static_cast<std::size_t>(c)]);
        // A card with no valid face keeps the back loaded at the deal.
        if (rules::IsValidFaceIndex(face)) {
            // The face index is the resource id of the large card.
            table::LoadResourcePicture(main("imgDipai", c), face);
        }
    }
    HandRecord &hand = game.seats.Hands[static_cast<std::size_t>(viewPos)];
    if (viewPos == 0) {
        const int first = hand.CardCount;
        // The cards join the local row only when it can hold them. Otherwise the count stays as
        // dealt, while the bottom-card pictures above already show the faces.
        if (first + protocol::kBottomCards <= kMaxCards) {
            for (int c = 0; c < protocol::kBottomCards; ++c) {
                const int k = first + c;
                CardSlot &slot = hand.Cards[static_cast<std::size_t>(k)];
                slot.Code = cards[static_cast<std::size_t>(c)];
                slot.Slot = static_cast<std::int16_t>(k);
                cards::ShowCardFace(client, 0, k, rules::FaceIndexOf(slot.Code));
                platform::Element &picture = main("cardImage0", k);
                // Raised by a fifth of the card's height, e.g. a height of 95 puts the card 19
                // pixels above HandTop.
                picture.Top = game.HandTop - picture.Height / 5;
                main.BringToFront(picture);
            }
            hand.CardCount = static_cast<std::int16_t>(first + protocol::kBottomCards);
            // The new cards stand raised; the longer row is laid out afresh,
            // centred like any row of its size (run on from the dealt row,
            // its end went under the place panel).
            cards::LayOutHand(client);
        }
    } else if (hand.CardCount + protocol::kBottomCards <= kMaxCards) {
        // An opponent gets only a larger count, and its fan is redrawn in the BackStyle chosen at
        // the deal.
        hand.CardCount = static_cast<std::int16_t>(hand.CardCount + protocol::kBottomCards);
        table::ShowBackFan(client, viewPos, hand.CardCount, game.round.BackStyle);
        platform::Element &fan = main("shanImage", viewPos - 1);
        fan.Stretch = true;
        main.BringToFront(fan);
        fan.Visible = true;
    }
    // Runs for every viewPos, and also when the local row was full.
    cards::ArrangeHandByRank(client, true);
}

void ShowWildCards(Client &client) {
    GameState &game = client.game;
    platform::Form &main = client.forms.MainForm;
    // A count outside 1..kMaxWildCards hides the panel.
    if (game.round.WildCardCount < 1 || game.round.WildCardCount > protocol::kMaxWildCards) {
        main("LaiZi").Visible = false;
        return;
    }
    // Shown again: a game without wild cards hides it.
    main("LaiZi").Visible = true;
    for (int i = 0; i < game.round.WildCardCount; ++i) {
        const int face = rules::FaceIndexOf(game.round.WildCards[static_cast<std::size_t>(i)]);
        // An invalid face skips its imgLaizi, which keeps whatever it showed before.
        if (!rules::IsValidFaceIndex(face)) {
            continue;
        }
        platform::Element &picture = main("imgLaizi", i);
        table::LoadTablePicture(picture, client.table.Pictures.CardFaceIds, face);
        main.BringToFront(picture);
        picture.Visible = true;
    }
}

void WireCallButtons(Client &client) {
    client.forms.MainForm.OnClick("CDjiaodizhu", [&client](platform::Element &button) {
        CDjiaodizhu_Click(client, button.Index);
    });
}

}  // namespace tw::game
