// The deal: the local hand, the wild cards, the opponents' stacks and the
// bottom cards face down.
#include "game/deal.h"

#include "cards/card_counter_panel.h"
#include "cards/hand_display.h"
#include "cards/rules/card.h"
#include "client/client.h"
#include "client/texts.h"
#include "game/clocks.h"
#include "game/prompts.h"
#include "net/lobby_link.h"
#include "net/protocol/deal_messages.h"
#include "records/statistics.h"
#include "sound/sound.h"
#include "table/layout.h"
#include "table/picture_tables.h"

namespace tw::game {

namespace {

// Play-button pictures of the sort, previous-trick and restore buttons.
constexpr int kSortPicture = 9;
constexpr int kPreviousTrickPicture = 11;
constexpr int kRestorePicture = 13;

// Gives each dealt card the picture slot of its own index and shows its face at HandTop, then lays
// the row out and brings the cards to the front in ascending order, so each card lies over the one
// before it.
void PlaceDealtHand(Client &client) {
    HandRecord &hand = client.game.seats.Hands[0];
    platform::Form &main = client.forms.MainForm;
    for (int k = 0; k < hand.CardCount; ++k) {
        CardSlot &card = hand.Cards[static_cast<std::size_t>(k)];
        card.Slot = static_cast<std::int16_t>(k);
        cards::ShowCardFace(client, 0, k, rules::FaceIndexOf(card.Code));
        main("cardImage0", k).Top = client.game.HandTop;
    }
    cards::LayOutHand(client);
    for (int k = 0; k < hand.CardCount; ++k) {
        main.BringToFront(main("cardImage0", k));
    }
}

}  // namespace

// Clears what the last game left, fills the local hand from the message, then gives each opponent
// a face-down fan of kDealtCards and shows the bottom cards face down. The wild cards are only
// stored here; ShowWildCards shows them once the landlord is known.
void HandleDeal(Client &client, const protocol::Deal &deal) {
    GameState &game = client.game;
    platform::Form &main = client.forms.MainForm;
    records::NoteDeal(client);

    client.timers.TimerKeepAlive->SetEnabled(false);
    client.forms.frmExit.Visible = false;
    // A sheet still up (the server dealt before this table said ready)
    // would cover the new hand.
    client.forms.Score.Visible = false;
    // Both clocks stop here. A next-game wait still counting would otherwise run out into the new
    // game and say ready, and a turn clock would answer a prompt of the old game.
    StopClock(client, Clock::Start);
    StopClock(client, Clock::Turn);
    // Nothing an earlier game asked may still wait for an answer.
    CloseAllPrompts(client);
    // A stale true would make AddBottomCards skip this game's bottom cards, and a stale
    // CallAnswered would keep a timed-out call prompt from passing.
    game.round.BottomCardsAdded = false;
    game.round.CallAnswered = false;
    SetContinueLocked(client, true);
    game.round.RankArranged = true;
    for (int v = 0; v < kSeats; ++v) {
        main("OK", v).Visible = false;
    }
    // Every slot is cleared, not only the dealt ones, so cards added in the last game leave no
    // code behind.
    for (CardSlot &card : game.seats.Hands[0].Cards) {
        card.Code = 0;
    }

    net::PostToLobby(client, net::kLobbyDealt);
    sound::PlayEffect(client, sound::kDealEffect);
    game.round.WildCard = deal.WildCard;
    game.round.WildCardCount = deal.WildCardCount;
    // Only the first WildCardCount entries are copied. ShowWildCards reads no further than that
    // count.
    for (int i = 0; i < deal.WildCardCount; ++i) {
        game.round.WildCards[static_cast<std::size_t>(i)] =
            deal.WildCards[static_cast<std::size_t>(i)];
    }
    HandRecord &own = game.seats.Hands[0];
    own.CardCount = 0;
    for (protocol::WireCard card : deal.Hand) {
        // CardCount grows with each card, so after the loop it equals the number of cards in
        // deal.Hand.
        own.Cards[static_cast<std::size_t>(own.CardCount++)].Code = card;
    }
    PlaceDealtHand(client);
    cards::ArrangeHandByRank(client, false);
    cards::CountDealtHand(client, deal);

    // Kept in BackStyle so that AddBottomCards redraws the landlord's fan in the same style.
    const int style = table::BackFanStyle(client.game.seats.Players[0].Gold);
    game.round.BackStyle = style;
    for (int v = 1; v < kSeats; ++v) {
        HandRecord &hand = game.seats.Hands[static_cast<std::size_t>(v)];
        hand.CardCount = protocol::kDealtCards;
        // All kMaxCards slots are numbered, not just the dealt ones, so cards the opponent gains
        // later already have slots.
        for (int k = 0; k < kMaxCards; ++k) {
            hand.Cards[static_cast<std::size_t>(k)].Slot = static_cast<std::int16_t>(k);
        }
        table::ShowBackFan(client, v, hand.CardCount, style);
        // Opponents 1 and 2 use fans 0 and 1.
        platform::Element &fan = main("shanImage", v - 1);
        fan.Stretch = true;
        main.BringToFront(fan);
        fan.Visible = true;
    }
    // One back picture for every bottom card: BackFanIds entry style * 20, e.g. 20 for style 1.
    const int oneBack = table::PictureId(client.table.Pictures.BackFanIds, style * 20);
    for (int i = 0; i < protocol::kBottomCards; ++i) {
        table::LoadResourcePicture(main("imgDipai", i), oneBack);
        main("imgDipai", i).Visible = true;
    }

    // The game has started: the notice that it soon will is no longer true.
    platform::Element &notice = main("Sysmsg", 0);
    // Cleared only when this notice is the sole line, so other system messages stay.
    if (notice.Lines.size() == 1 && notice.Lines[0] == texts::kGameStartsSoon) {
        notice.Lines.clear();
    }

    game.GameInProgress = true;
    client.cards.plays.LastRoundArmed = true;
    const auto &buttons = client.table.Pictures.PlayButtonIds;
    const int pictures[] = {kSortPicture, kPreviousTrickPicture, kRestorePicture};
    // Operation(3..5) get the sort, previous-trick and restore pictures in that order, e.g. i = 1
    // loads picture 11 into Operation(4).
    for (int i = 0; i < 3; ++i) {
        platform::Element &button = main("Operation", 3 + i);
        table::LoadTablePicture(button, buttons, pictures[i]);
        button.Visible = true;
        button.Enabled = true;
    }
}

}  // namespace tw::game
