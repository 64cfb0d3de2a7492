// The local player's play and pass, and the answer when the turn runs out.
#include "cards/play_submission.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <span>

#include "cards/hand_display.h"
#include "cards/hint_press.h"
#include "cards/play_display.h"
#include "cards/reading_dialog.h"
#include "cards/rules/compare.h"
#include "cards/rules/play_message.h"
#include "cards/rules/recognise.h"
#include "client/client.h"
#include "game/clocks.h"
#include "net/protocol/play_messages.h"
#include "net/send_queue.h"
#include "sound/sound.h"
#include "table/picture_tables.h"
#include "table/tool_buttons.h"

namespace tw::cards {

namespace {

// Operation(0..2): play, hint and pass.
constexpr int kPlayButtons = 3;
// PlayButtonIds entry of each play button's normal look.
constexpr std::array<int, kPlayButtons> kNormalPicture = {0, 3, 6};

// Indexes of the Operation buttons that Operation_Click handles. Those below kSortIndex (play,
// hint, pass) need the player's turn; sort, previous trick and restore work at any time.
constexpr int kPlayIndex = 0;
constexpr int kHintIndex = 1;
constexpr int kPassIndex = 2;
constexpr int kSortIndex = 3;
constexpr int kPreviousTrickIndex = 4;
constexpr int kRestoreIndex = 5;

// RequestPlay sends nothing unless the socket reports Connected.
bool IsConnected(Client &client) {
    return client.services.socket.State() == platform::SocketState::Connected;
}

// The rank of the game's wild card. A negative WildCard means there is none, and 0 then stands for
// no wild rank.
int WildRank(const Client &client) {
    const std::int64_t wild = client.game.round.WildCard;
    return wild < 0 ? 0 : rules::RankOf(static_cast<rules::CardCode>(wild));
}

bool IsPictureSlot(int slot) {
    return slot >= 0 && slot < game::kMaxCards;
}

}  // namespace

// Gathers the local hand's raised cards, which are those whose picture sits above HandTop. Natural
// cards come first and wild cards after, each pass in hand order. For example, raised cards [wild,
// 5, 7] give Codes [5, 7, wild]. Codes and Slots stay index-aligned, so later steps can map a
// reading position back to a picture.
Selection CollectRaisedCards(Client &client) {
    Selection selection;
    const game::HandRecord &hand = client.game.seats.Hands[0];
    const int count = std::clamp<int>(hand.CardCount, 0, game::kMaxCards);
    for (const bool wildPass : {false, true}) {
        for (int k = 0; k < count; ++k) {
            const game::CardSlot &card = hand.Cards[static_cast<std::size_t>(k)];
            if (!IsPictureSlot(card.Slot) ||
                client.forms.MainForm("cardImage0", card.Slot).Top >= client.game.HandTop) {
                continue;
            }
            const bool take = wildPass ? rules::IsWild(card.Code) : rules::IsNatural(card.Code);
            if (take) {
                const auto at = static_cast<std::size_t>(selection.Count++);
                selection.Codes[at] = card.Code;
                selection.Slots[at] = card.Slot;
            }
        }
    }
    return selection;
}

namespace {

// A view over the first Count codes. It borrows from the selection, which must outlive the span.
std::span<const rules::CardCode> CodesOf(const Selection &selection) {
    return {selection.Codes.data(), static_cast<std::size_t>(selection.Count)};
}

// The play buttons down, the clock stopped and hidden: the turn's answer is
// given.
void CloseTurnButtons(Client &client) {
    // Resets the countdown to a full turn for the next prompt. MyTurn is left set on purpose,
    // because SendReading and SendPass test it after this call.
    game::GameState &game = client.game;
    game.clocks.TurnSeconds = static_cast<std::int16_t>(game.clocks.TurnTime);
    game.round.AwaitingMyPlay = false;
    game::StopClock(client, game::Clock::Turn);
    game::HideCountdown(client);
    platform::Form &main = client.forms.MainForm;
    for (int i = 0; i < kPlayButtons; ++i) {
        platform::Element &button = main("Operation", i);
        button.Visible = false;
        button.Enabled = false;
        // Each button is put back to its normal picture, so the next prompt does not open with a
        // pressed or hover look.
        table::LoadTablePicture(button, client.table.Pictures.PlayButtonIds,
                                kNormalPicture[static_cast<std::size_t>(i)]);
    }
}

// Hides the local seat's current play and empties its list. It runs before ShowOwnPlay so that the
// earlier play does not stay on the felt.
void HideShownPlay(Client &client) {
    PictureSlots &shown = client.cards.plays.ShownPlays[0];
    for (int k = 0; k < std::clamp<int>(shown.Count, 0, game::kMaxCards); ++k) {
        const int slot = shown.Slots[static_cast<std::size_t>(k)];
        if (IsPictureSlot(slot)) {
            client.forms.MainForm("cardImage0", slot).Visible = false;
        }
    }
    shown.Count = 0;
}

// Lays the played cards out at the local seat, each at the size of a played
// card, and frames the wild ones.
void ShowOwnPlay(Client &client, const Selection &cards) {
    platform::Form &main = client.forms.MainForm;
    const game::Point anchor = client.game.seats.Hands[0].PlayAnchor1;
    // The played cards of every seat have this (already scaled) size.
    const platform::Element &sample = main("cardImage1", 0);
    // The row is centred on the play anchor. With n = 3, scale 1, anchor X 500 and card width 90,
    // first = 500 - (0.33 + 0.39) * 90 = 435.2. The lefts are then 435, 455 and 474, each step
    // being 0.22 of a width.
    const int n = cards.Count;
    const double first = anchor.X - (n * 0.11 + 0.39) * 90 * client.table.TableScale;
    PictureSlots &shown = client.cards.plays.ShownPlays[0];
    FrameSlots &frames = client.cards.plays.WildFrames[0];
    for (int p = 0; p < n; ++p) {
        const auto at = static_cast<std::size_t>(p);
        const int slot = cards.Slots[at];
        platform::Element &picture = main("cardImage0", slot);
        // The picture is hidden while it is resized, moved and given its face, then brought to the
        // front and shown.
        picture.Visible = false;
        picture.Width = sample.Width;
        picture.Height = sample.Height;
        picture.Top = anchor.Y;
        picture.Left = static_cast<int>(first + p * 0.22 * picture.Width);
        ShowCardFace(client, 0, slot, rules::FaceIndexOf(cards.Codes[at]));
        main.BringToFront(picture);
        picture.Visible = true;
        shown.Slots[at] = static_cast<std::int16_t>(slot);
        if (!rules::IsWild(cards.Codes[at])) {
            continue;
        }
        // Frames are not reused within a game, and only four exist.
        const int frame = FramesUsed(client.cards.plays);
        // imgLzkuang has only indexes 0..3, and the seat's own list holds five.
        if (frame <= 3 && frames.Count < static_cast<int>(frames.Frames.size())) {
            platform::Element &border = main("imgLzkuang", frame);
            border.Move(picture.Left, picture.Top);
            border.Visible = true;
            main.BringToFront(border);
            frames.Frames[static_cast<std::size_t>(frames.Count++)] =
                static_cast<std::int16_t>(frame);
        }
    }
    shown.Count = static_cast<std::int16_t>(n);
}

// Takes the played cards out of the local hand; the cards after them move up.
void RemoveFromHand(Client &client, const Selection &played) {
    game::HandRecord &hand = client.game.seats.Hands[0];
    const int count = std::clamp<int>(hand.CardCount, 0, game::kMaxCards);
    int kept = 0;
    // A stable compaction keyed on picture slot. Hand slots [4, 7, 9, 12] with [7, 12] played
    // become [4, 9]. Entries 2 and 3 are cleared and CardCount becomes 2.
    for (int k = 0; k < count; ++k) {
        const game::CardSlot card = hand.Cards[static_cast<std::size_t>(k)];
        const auto end = played.Slots.begin() + played.Count;
        if (std::find(played.Slots.begin(), end, card.Slot) == end) {
            hand.Cards[static_cast<std::size_t>(kept++)] = card;
        }
    }
    for (int k = kept; k < count; ++k) {
        hand.Cards[static_cast<std::size_t>(k)] = {};
    }
    hand.CardCount = static_cast<std::int16_t>(kept);
    if (kept == 0) {
        // ViewPos 0 is the local seat; ShowPlay stores an opponent's ViewPos here when its hand
        // empties.
        client.game.round.LastPlayer = 0;
    }
}

// Carries the assigned cards into the request. Kind and counts are narrowed to bytes, and the seat
// is always the local one.
protocol::PlayRequest PlayMessage(const Client &client, const rules::PlayCards &cards) {
    protocol::PlayRequest request;
    request.SeatMask = game::OwnSeatMask(client.game);
    request.Kind = static_cast<std::uint8_t>(cards.kind);
    request.Count = static_cast<std::uint8_t>(cards.count);
    request.WildCount = static_cast<std::uint8_t>(cards.wildCount);
    request.CardIds = cards.cardIds;
    request.WildRecords = cards.wildRecords;
    return request;
}

// A pass carries only the seat and the pass flag.
protocol::PlayRequest PassMessage(const Client &client) {
    protocol::PlayRequest request;
    request.SeatMask = game::OwnSeatMask(client.game);
    request.IsPass = true;
    return request;
}

void CountTimeout(Client &client) {
    game::GameState &game = client.game;
    // While this flag is set, a missed turn does not count towards the idle limit.
    if (game.clocks.HiddenStopsTimeouts) {
        return;
    }
    // The count saturates rather than wrapping. Operation_Click and SendReading reset it to 0 when
    // the player acts.
    if (game.clocks.TimeoutCount < std::numeric_limits<std::int16_t>::max()) {
        ++game.clocks.TimeoutCount;
    }
    // An IdleLimit of 0 or less turns this off. With a limit of 3, the third missed turn in a row
    // hides the table.
    if (game.clocks.IdleLimit > 0 && game.clocks.TimeoutCount >= game.clocks.IdleLimit) {
        // The player has left the table alone: hide it as the boss key does.
        table::BossKey(client);
    }
}

// The lowest card of the hand played as a single, for a player who let a
// lead run out.
void PlayLowestCard(Client &client) {
    game::HandRecord &hand = client.game.seats.Hands[0];
    if (hand.CardCount <= 0 || hand.CardCount > game::kMaxCards) {
        return;
    }
    // The card taken is the hand record's last entry.
    const game::CardSlot card = hand.Cards[static_cast<std::size_t>(hand.CardCount - 1)];
    if (!IsPictureSlot(card.Slot)) {
        return;
    }
    // The wild card is read as the game's wild rank when that rank is valid, and otherwise as its
    // own printed rank.
    const int wildRank = WildRank(client);
    rules::Reading single{};
    single[0] = static_cast<std::int16_t>(rules::PlayKind::Single);
    single[rules::kFirstRankEntry] = static_cast<std::int16_t>(
        rules::IsWild(card.Code) && wildRank >= rules::kLowestRank ? wildRank
                                                                   : rules::RankOf(card.Code));
    const std::array<rules::CardCode, 1> codes = {card.Code};
    const rules::PlayCards play = rules::AssignPlayCards(single, codes);
    // If the single cannot be assigned, nothing is sent and the hand is unchanged.
    if (play.status != rules::PlayCardsStatus::Ok) {
        return;
    }
    net::SendPacket(client, PlayMessage(client, play).Encode());
    HideShownPlay(client);
    Selection played;
    played.Count = 1;
    played.Codes[0] = card.Code;
    played.Slots[0] = card.Slot;
    ShowOwnPlay(client, played);
    // The other cards stay where they are.
    hand.Cards[static_cast<std::size_t>(hand.CardCount - 1)] = {};
    --hand.CardCount;
    if (hand.CardCount == 0) {
        client.game.round.LastPlayer = 0;
    }
}

}  // namespace

void OpenPlayPrompt(Client &client, bool freeLead) {
    game::GameState &game = client.game;
    if (freeLead) {
        // On a free lead, kind 0 means there is nothing to beat. PassTurn then refuses to pass,
        // and TurnTimeout plays a card instead of passing.
        game.round.LastPlayKind = 0;
    }
    platform::Form &main = client.forms.MainForm;
    for (int i = 0; i < kPlayButtons; ++i) {
        platform::Element &button = main("Operation", i);
        table::LoadTablePicture(button, client.table.Pictures.PlayButtonIds,
                                kNormalPicture[static_cast<std::size_t>(i)]);
        button.Enabled = true;
        main.BringToFront(button);
        button.Visible = true;
    }
    // The hint list belongs to one turn, so the next hint press rebuilds it from the first
    // candidate.
    client.cards.plays.HintIndex = 0;
    client.cards.plays.HintReady = false;
    game::StartCountdown(client, 0, game.clocks.TurnTime, game::Clock::Turn);
    // Marks the running clock as the player's play clock, so that its expiry answers for this
    // prompt.
    game.clocks.MyPlayClock = true;
    game.round.AwaitingMyPlay = true;
    game.round.MyTurn = true;
}

void ClosePlayPrompt(Client &client) {
    platform::Form &main = client.forms.MainForm;
    for (int i = 0; i < kPlayButtons; ++i) {
        platform::Element &button = main("Operation", i);
        button.Visible = false;
        button.Enabled = false;
    }
    game::GameState &game = client.game;
    game.round.MyTurn = false;
    game.round.AwaitingMyPlay = false;
    // A clock still running no longer counts the player's play turn, so its
    // expiry cannot play for a prompt that is gone.
    game.clocks.MyPlayClock = false;
    // The reading dialog and the invalid-play notice belong to the turn and go with it.
    UnloadReadingDialog(client);
    HideChuPai(client);
}

void Operation_Click(Client &client, int index) {
    // Any button press clears the invalid-play notice first.
    HideChuPai(client);
    if (!client.net.LoggedIn) {
        return;
    }
    if (index < kSortIndex && !client.game.round.MyTurn) {
        return;
    }
    if (index == kPlayIndex || index == kPassIndex) {
        // Only a play or a pass shows the player is present; a hint press does not reset the idle
        // count.
        client.game.clocks.TimeoutCount = 0;
    }
    switch (index) {
        case kPlayIndex:
            RequestPlay(client);
            break;
        case kHintIndex:
            ShowHint(client);
            break;
        case kPassIndex:
            PassTurn(client);
            break;
        case kSortIndex:
            SortButton_Click(client);
            break;
        case kRestoreIndex:
            LowerAllCards(client);
            break;
        case kPreviousTrickIndex:
            ShowPreviousTrick(client);
            break;
        default:
            break;
    }
}

void RequestPlay(Client &client) {
    // The readings on offer stay as they are while the player chooses.
    if (client.forms.frmSelect.Visible || !IsConnected(client)) {
        return;
    }
    const Selection selection = CollectRaisedCards(client);
    if (selection.Count == 0) {
        return;
    }
    PlaySubmissionState &submission = client.cards.plays.Submission;
    const rules::RecogniseContext context{
        static_cast<rules::PlayKind>(client.game.round.LastPlayKind),
        client.game.round.WildCardCount, WildRank(client)};
    submission.Selected = selection;
    submission.Readings = {};
    // No reading, whether signalled by a zero return or a zero count, shows the ChuPai notice. One
    // reading is sent at once, and several let the player choose in the dialog.
    if (rules::RecognisePlay(context, CodesOf(selection), submission.Readings) == 0 ||
        submission.Readings.count <= 0) {
        ShowChuPai(client);
        return;
    }
    if (submission.Readings.count == 1) {
        SendReading(client, 0);
    } else {
        OpenReadingDialog(client);
    }
}

void SendReading(Client &client, int k) {
    PlaySubmissionState &submission = client.cards.plays.Submission;
    // k must name one of the stored readings; anything else is ignored.
    if (k < 0 || k >= submission.Readings.count) {
        return;
    }
    game::GameState &game = client.game;
    const Selection &selection = submission.Selected;
    const rules::Reading &reading = submission.Readings.rows[static_cast<std::size_t>(k)];
    const int n = selection.Count;
    const int lastCount = std::clamp<int>(game.round.LastPlayCount, 0, game::kMaxCards);
    // Checks the chosen reading's n rank entries against the ranks and kind of the play to beat.
    const bool legal = rules::IsLegalReading(
        std::span(reading).subspan(rules::kFirstRankEntry, static_cast<std::size_t>(n)),
        rules::KindOf(reading),
        std::span(game.round.LastPlayRanks).first(static_cast<std::size_t>(lastCount)),
        static_cast<rules::PlayKind>(game.round.LastPlayKind));
    const rules::PlayCards play = rules::AssignPlayCards(reading, CodesOf(selection));
    if (!legal || play.status != rules::PlayCardsStatus::Ok) {
        ShowChuPai(client);
        return;
    }
    // The previous-trick view is ended first, so that its restore cannot re-show pictures this
    // play is about to move.
    EndPreviousTrickView(client);
    CloseTurnButtons(client);
    if (!game.round.MyTurn) {
        // The clock ran out while the player chose: nothing goes out.
        ClosePlayPrompt(client);
        return;
    }
    game.clocks.TimeoutCount = 0;
    net::SendPacket(client, PlayMessage(client, play).Encode());
    // Cleared only now: the send above requires the turn.
    ClosePlayPrompt(client);

    // The cards in the order of the reading's positions.
    Selection played;
    played.Count = play.count;
    for (int p = 0; p < play.count; ++p) {
        const auto at = static_cast<std::size_t>(p);
        // play.selected maps each reading position to an index in the selection, so the cards are
        // laid out in reading order rather than raised order.
        played.Codes[at] = selection.Codes[play.selected[at]];
        played.Slots[at] = selection.Slots[play.selected[at]];
    }
    HideShownPlay(client);
    ShowOwnPlay(client, played);
    RemoveFromHand(client, played);
    // A raised card the play did not use goes back into the row.
    LowerAllCards(client);
    LayOutHand(client);
}

void PassTurn(Client &client) {
    // The pass sound plays even when the pass is refused.
    sound::PlayEffect(client, sound::kPassEffect);
    // A free lead cannot be passed.
    if (client.game.round.LastPlayKind == 0) {
        return;
    }
    SendPass(client);
}

void SendPass(Client &client) {
    // The buttons are closed and the cards lowered whether or not it is still the player's turn.
    // The packet goes out only while MyTurn holds.
    EndPreviousTrickView(client);
    CloseTurnButtons(client);
    LowerAllCards(client);
    if (client.game.round.MyTurn) {
        net::SendPacket(client, PassMessage(client).Encode());
    }
    ClosePlayPrompt(client);
}

void TurnTimeout(Client &client) {
    EndPreviousTrickView(client);
    CountTimeout(client);
    // When a lead runs out, the player's last card is played. Otherwise the turn is passed.
    if (client.game.round.LastPlayKind == 0) {
        PlayLowestCard(client);
        return;
    }
    LowerAllCards(client);
    net::SendPacket(client, PassMessage(client).Encode());
}

void PlayByRightClick(Client &client) {
    const game::GameState &game = client.game;
    // A right click on the felt plays, but only while the play prompt is open.
    if (client.net.LoggedIn && game.round.AwaitingMyPlay && game.round.MyTurn) {
        RequestPlay(client);
    }
}

void ShowChuPai(Client &client) {
    platform::Form &notice = client.forms.ChuPai;
    const platform::Form &main = client.forms.MainForm;
    // The notice is centred over the table and kept above it.
    platform::CentreOver(notice, main);
    notice.Topmost = true;
    notice.Visible = true;
}

void HideChuPai(Client &client) {
    client.forms.ChuPai.Visible = false;
}

void WirePlayControls(Client &client) {
    platform::Form &main = client.forms.MainForm;
    // Every Operation button reaches Operation_Click with its own index.
    main.OnClick("Operation",
                 [&client](platform::Element &button) { Operation_Click(client, button.Index); });
    for (const char *table : {"Pic1", "Pic2"}) {
        main.OnMouseDown(
            table, [&client](platform::Element &, platform::MouseButton button, int, int, int) {
                // Right clicks only; left presses on the felt are left to other handlers.
                if (button == platform::MouseButton::Right) {
                    PlayByRightClick(client);
                }
            });
    }
    platform::Form &notice = client.forms.ChuPai;
    notice.OnClick("Label1", [&client](platform::Element &) { HideChuPai(client); });
    // Clicks on the notice are routed to the handlers registered per element, such as the Label1
    // handler above.
    notice.Events.Click = [&notice](platform::Element &element) { notice.RouteClick(element); };
    // Closing the notice only hides it, so ShowChuPai can show it again.
    notice.Events.Unload = [&client] { HideChuPai(client); };
}

}  // namespace tw::cards
