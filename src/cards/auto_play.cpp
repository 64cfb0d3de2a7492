// Auto-play: answers the local seat's prompts about a second after they open,
// by pressing what the player could press: the cards the bots' library
// chooses and the play button, or pass; no call, no bid, no kick, so that a
// player away from the table is never made landlord.
#include "cards/auto_play.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "cards/hand_display.h"
#include "cards/play_submission.h"
#include "cards/reading_dialog.h"
#include "cards/rules/compare.h"
#include "cards/seat_view.h"
#include "client/client.h"
#include "client/texts.h"
#include "game/bidding.h"
#include "game/kicks.h"
#include "game/landlord.h"

namespace tw::cards {

namespace {

// Operation(0..2) as Operation_Click numbers them.
constexpr int kPlayButton = 0;
constexpr int kHintButton = 1;
constexpr int kPassButton = 2;

constexpr const char *kButtonName = "AutoPlayButton";
constexpr const char *kSignName = "AutoPlaySign";

// The button's face while the seat is the player's, and while it is the
// client's: the side buttons' teal, then a red that says "press to stop".
constexpr std::uint32_t kButtonOff = 0x2B809A;
constexpr std::uint32_t kButtonOn = 0xC0392B;

bool IsUp(const platform::Element &button) {
    return button.Visible && button.Enabled;
}

bool PlayPromptOpen(const Client &client) {
    return client.game.round.MyTurn && client.game.round.AwaitingMyPlay;
}

// The card slots of the lowest natural rank of the hand that is not a bomb:
// one card, or a pair when the rank has two or three. Empty when the hand has
// no such card.
Selection LeadCards(const Client &client) {
    const game::HandRecord &hand = client.game.seats.Hands[0];
    const int count = std::clamp<int>(hand.CardCount, 0, game::kMaxCards);
    std::array<int, rules::kBigJokerRank + 1> naturals{};
    for (int k = 0; k < count; ++k) {
        const rules::CardCode code = hand.Cards[static_cast<std::size_t>(k)].Code;
        const int rank = rules::RankOf(code);
        if (rules::IsNatural(code) && rank >= rules::kLowestRank && rank <= rules::kBigJokerRank) {
            ++naturals[static_cast<std::size_t>(rank)];
        }
    }
    Selection lead;
    for (int rank = rules::kLowestRank; rank <= rules::kBigJokerRank; ++rank) {
        const int have = naturals[static_cast<std::size_t>(rank)];
        if (have == 0 || have >= 4) {
            continue;
        }
        const int take = std::min(have, 2);
        for (int k = 0; k < count && lead.Count < take; ++k) {
            const game::CardSlot &card = hand.Cards[static_cast<std::size_t>(k)];
            if (rules::IsNatural(card.Code) && rules::RankOf(card.Code) == rank) {
                lead.Slots[static_cast<std::size_t>(lead.Count++)] = card.Slot;
            }
        }
        break;
    }
    return lead;
}

// The last card of the row, as the turn clock would lead it.
Selection LastCard(const Client &client) {
    const game::HandRecord &hand = client.game.seats.Hands[0];
    Selection last;
    if (hand.CardCount > 0 && hand.CardCount <= game::kMaxCards) {
        last.Slots[0] = hand.Cards[static_cast<std::size_t>(hand.CardCount - 1)].Slot;
        last.Count = 1;
    }
    return last;
}

// Raises exactly these cards, each as a click on it would.
void RaiseOnly(Client &client, const Selection &cards) {
    LowerAllCards(client);
    for (int i = 0; i < cards.Count; ++i) {
        const int slot = cards.Slots[static_cast<std::size_t>(i)];
        if (IsHandSlot(client, slot)) {
            RaiseCard(client, slot);
        }
    }
}

// Whether a reading's ranks are these ranks, in any order.
bool SameRanks(std::span<const std::int16_t> reading, std::span<const std::int16_t> wanted) {
    if (reading.size() != wanted.size()) {
        return false;
    }
    std::array<std::int16_t, rules::kMaxCards> a{};
    std::array<std::int16_t, rules::kMaxCards> b{};
    std::copy(reading.begin(), reading.end(), a.begin());
    std::copy(wanted.begin(), wanted.end(), b.begin());
    std::sort(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(reading.size()));
    std::sort(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(wanted.size()));
    return a == b;
}

// The reading dialog is open: the reading with the wanted ranks when one is
// wanted and may be played, else the first reading that may be played,
// chosen as the player would choose it; cancelled when none may.
void ChooseReading(Client &client, std::span<const std::int16_t> wanted = {}) {
    const PlaySubmissionState &submission = client.cards.plays.Submission;
    const game::GameState &game = client.game;
    const int lastCount = std::clamp<int>(game.round.LastPlayCount, 0, game::kMaxCards);
    const auto lastRanks =
        std::span(game.round.LastPlayRanks).first(static_cast<std::size_t>(lastCount));
    const int n = std::clamp<int>(submission.Selected.Count, 0, rules::kMaxCards);
    const int readings = std::clamp<int>(submission.Readings.count, 0, kReadingLabels);
    int first = -1;
    for (int k = 0; k < readings; ++k) {
        const rules::Reading &reading = submission.Readings.rows[static_cast<std::size_t>(k)];
        const auto ranks =
            std::span(reading).subspan(rules::kFirstRankEntry, static_cast<std::size_t>(n));
        if (!rules::IsLegalReading(ranks, rules::KindOf(reading), lastRanks,
                                   static_cast<rules::PlayKind>(game.round.LastPlayKind))) {
            continue;
        }
        if (first < 0) {
            first = k;
        }
        if (wanted.empty() || SameRanks(ranks, wanted)) {
            lbSelect_Click(client, k);
            return;
        }
    }
    if (first >= 0) {
        lbSelect_Click(client, first);
        return;
    }
    lbCancel_Click(client);
}

// Presses the play button for the raised cards, and picks a reading when
// they read several ways (the wanted one when it is offered). True when the
// turn was answered.
bool PlayRaised(Client &client, std::span<const std::int16_t> wanted = {}) {
    Operation_Click(client, kPlayButton);
    if (client.forms.frmSelect.Visible) {
        ChooseReading(client, wanted);
    }
    HideChuPai(client);
    return !PlayPromptOpen(client);
}

// The play the bots' library chooses at the normal level from what the
// local seat has seen, made with the table's own buttons. False when there is
// no such play to make (a view the library cannot read) or it was refused.
bool PlayAsTheLibraryChooses(Client &client) {
    const bot::SeatView view = LocalSeatView(client);
    if (view.Landlord < 0 || !bot::IsConsistent(view)) {
        return false;
    }
    const bot::Play play = bot::DecidePlay(view, bot::Level::Normal, LocalDecisionSeed(client));
    if (play.IsPass()) {
        if (client.game.round.LastPlayKind == 0) {
            return false;  // a lead is never a pass
        }
        LowerAllCards(client);
        Operation_Click(client, kPassButton);
        return !PlayPromptOpen(client);
    }
    const Selection cards = HandSlotsOf(client, play.Cards);
    if (static_cast<std::size_t>(cards.Count) != play.Cards.size()) {
        return false;
    }
    RaiseOnly(client, cards);
    return PlayRaised(client, play.Ranks);
}

// The library's play; when it has none: following, the hint's first offer
// (the hint passes by itself when nothing beats the table), or a pass when
// that offer cannot be sent; leading, the lowest cards, or the last card of
// the row.
void AnswerPlay(Client &client) {
    if (PlayAsTheLibraryChooses(client)) {
        return;
    }
    if (client.game.round.LastPlayKind != 0) {
        client.cards.plays.HintIndex = 0;
        Operation_Click(client, kHintButton);
        if (!PlayPromptOpen(client) || PlayRaised(client)) {
            return;
        }
        LowerAllCards(client);
        Operation_Click(client, kPassButton);
        return;
    }
    RaiseOnly(client, LeadCards(client));
    if (PlayRaised(client)) {
        return;
    }
    RaiseOnly(client, LastCard(client));
    if (!PlayRaised(client)) {
        // Nothing could be led; the turn clock answers as it would anyway.
        LowerAllCards(client);
    }
}

void Answer(Client &client, SeatPrompt prompt) {
    switch (prompt) {
        case SeatPrompt::Call:
            game::CDjiaodizhu_Click(client, game::kPassCall);
            break;
        case SeatPrompt::Bid:
            game::btnJiaofen_Click(client, game::kPassBid);
            break;
        case SeatPrompt::Kick:
            game::CDOpration_Click(client, game::kDeclineKick);
            break;
        case SeatPrompt::Play:
            AnswerPlay(client);
            break;
        case SeatPrompt::None:
            break;
    }
}

// A press on a card or a button of the table (not on labels, lists or the
// chat line) gives the seat back to the player.
bool TakesSeatBack(const platform::Element &element) {
    const bool cardOrButton = element.Kind == platform::ElementKind::Image ||
                              element.Kind == platform::ElementKind::PictureBox;
    return cardOrButton && element.Name != kButtonName && IsUp(element);
}

}  // namespace

void SetAutoPlay(Client &client, bool on) {
    AutoPlayState &state = client.cards.autoPlay;
    state = {};
    state.On = on;
    if (client.timers.TimerAutoPlay) {
        client.timers.TimerAutoPlay->SetEnabled(on);
    }
    platform::Form &main = client.forms.MainForm;
    platform::Element &button = main(kButtonName);
    button.Caption = on ? texts::kAutoPlayCancel : texts::kAutoPlay;
    button.BackColor = on ? kButtonOn : kButtonOff;
    platform::Element &sign = main(kSignName);
    sign.Caption = texts::kAutoPlayOn;
    sign.Visible = on;
    if (on) {
        main.BringToFront(sign);
    }
}

void AutoPlayButton_Click(Client &client) {
    SetAutoPlay(client, !client.cards.autoPlay.On);
}

SeatPrompt OpenSeatPrompt(const Client &client) {
    const platform::Form &main = client.forms.MainForm;
    if (!client.net.LoggedIn || !main.Visible || !main.Enabled ||
        main.State == platform::WindowState::Minimised) {
        return SeatPrompt::None;
    }
    if (IsUp(main("CDjiaodizhu", game::kPassCall))) {
        return SeatPrompt::Call;
    }
    if (IsUp(main("btnJiaofen", game::kPassBid))) {
        return SeatPrompt::Bid;
    }
    if (IsUp(main("CDOpration", game::kDeclineKick))) {
        return SeatPrompt::Kick;
    }
    if (PlayPromptOpen(client) && IsUp(main("Operation", kPlayButton))) {
        return SeatPrompt::Play;
    }
    return SeatPrompt::None;
}

void TimerAutoPlay_Timer(Client &client) {
    AutoPlayState &state = client.cards.autoPlay;
    if (!state.On) {
        return;
    }
    if (client.net.LoggedIn) {
        state.LoggedInSeen = true;
    } else if (state.LoggedInSeen && !client.game.GameInProgress) {
        // The client has left the table (a reconnect keeps its game): the
        // next table starts with the seat in the player's hands.
        SetAutoPlay(client, false);
        return;
    }
    const SeatPrompt prompt = OpenSeatPrompt(client);
    if (prompt != state.Prompt) {
        state.Prompt = prompt;
        state.OpenLooks = 0;
    }
    if (prompt == SeatPrompt::None || ++state.OpenLooks < kAutoPlayWaitLooks) {
        return;
    }
    // A prompt that stays open after the answer (nothing could be sent) is
    // tried again a second later, or left to the turn clock.
    state.OpenLooks = 0;
    Answer(client, prompt);
}

void WireAutoPlay(Client &client) {
    client.timers.TimerAutoPlay = client.services.clock.CreateTimer(
        kAutoPlayLook, [&client] { TimerAutoPlay_Timer(client); });
    platform::Form &main = client.forms.MainForm;
    main.OnClick(kButtonName, [&client](platform::Element &) { AutoPlayButton_Click(client); });
    main.OnKeyDown([&client](platform::Element *, int keyCode, int shift) {
        if (keyCode == kAutoPlayKey && shift == 0 && IsUp(client.forms.MainForm(kButtonName))) {
            AutoPlayButton_Click(client);
        }
    });
    // Every press reaches this before the element's own handler, so a click
    // that plays a card by hand finds the seat already the player's.
    main.Events.MouseDown = [&client, routed = std::move(main.Events.MouseDown)](
                                platform::Element &element, platform::MouseButton button, int shift,
                                int x, int y) {
        if (client.cards.autoPlay.On && TakesSeatBack(element)) {
            SetAutoPlay(client, false);
        }
        if (routed) {
            routed(element, button, shift, x, y);
        }
    };
    SetAutoPlay(client, false);
}

}  // namespace tw::cards
