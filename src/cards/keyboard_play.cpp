// Keyboard play: the keys of the table window that stand for mouse actions.
#include "cards/keyboard_play.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "cards/rules/card.h"
#include "client/client.h"
#include "client/texts.h"
#include "platform/form.h"
#include "records/statistics.h"

namespace tw::cards {

namespace {

// Virtual-key numbers of the keys below that platform::key does not name.
constexpr int kF2Key = platform::key::F1 + 1;
constexpr int kHintKey = 'H';
constexpr int kSortKey = 'R';
constexpr int kStatisticsKey = 'S';

// The buttons Operation(0..3) the keys press.
constexpr int kPlayButton = 0;
constexpr int kHintButton = 1;
constexpr int kPassButton = 2;
constexpr int kSortButton = 3;

// The help panel in design units of the 1024 x 768 table: in the middle of
// the felt, between the bottom cards and the play buttons.
constexpr int kHelpLeft = 312;
constexpr int kHelpTop = 222;
constexpr int kHelpWidth = 400;
constexpr int kHelpHeight = 166;
constexpr int kHelpPadding = 16;
constexpr int kHelpFontSize = 12;
constexpr int kSmallHelpFontSize = 9;
constexpr std::uint32_t kHelpGlass = 0x1C2624;
constexpr std::uint32_t kHelpInk = 0xFFF2B0;

bool IsPictureSlot(int slot) {
    return slot >= 0 && slot < game::kMaxCards;
}

bool IsRaised(const Client &client, const platform::Element &picture) {
    return picture.Top < client.game.HandTop;
}

// The picture of the hand card with this code while it is raised; null when
// the card is no longer in the hand or lies in the row.
platform::Element *RaisedPictureOf(Client &client, rules::CardCode code) {
    const game::HandRecord &hand = client.game.seats.Hands[0];
    const int count = std::clamp<int>(hand.CardCount, 0, game::kMaxCards);
    for (int k = 0; k < count; ++k) {
        const game::CardSlot &card = hand.Cards[static_cast<std::size_t>(k)];
        if (card.Code != code || !IsPictureSlot(card.Slot)) {
            continue;
        }
        platform::Element &picture = client.forms.MainForm("cardImage0", card.Slot);
        return IsRaised(client, picture) ? &picture : nullptr;
    }
    return nullptr;
}

// Forgets the cards that were lowered (by the mouse, a play, the hint or
// the restore button) or belong to an earlier game.
void ForgetLoweredCards(Client &client) {
    std::vector<KeyRaisedCard> &raised = client.cards.keyboardPlay.Raised;
    std::erase_if(raised, [&client](const KeyRaisedCard &card) {
        return card.Game != client.game.seats.GamesPlayed ||
               RaisedPictureOf(client, card.Code) == nullptr;
    });
}

// The view reports presses and clicks only on elements that are shown and
// take input.
bool TakesInput(const platform::Element &element) {
    return element.Visible && element.Enabled;
}

// A left press on a hand card, as the view reports it (so that whatever
// watches the table's presses sees it too): the card goes up or down exactly
// when the mouse could move it.
void PressCard(Client &client, platform::Element &picture) {
    platform::Form &main = client.forms.MainForm;
    if (TakesInput(picture) && main.Events.MouseDown) {
        main.Events.MouseDown(picture, platform::MouseButton::Left, 0,
                              picture.Left + picture.Width / 10, picture.Top + picture.Height / 2);
    }
}

// Raises the leftmost lowered card of the rank; a wild card counts as the
// rank printed on it.
void RaiseNextOfRank(Client &client, int rank) {
    ForgetLoweredCards(client);
    const game::HandRecord &hand = client.game.seats.Hands[0];
    const int count = std::clamp<int>(hand.CardCount, 0, game::kMaxCards);
    for (int k = 0; k < count; ++k) {
        const game::CardSlot card = hand.Cards[static_cast<std::size_t>(k)];
        if (!IsPictureSlot(card.Slot) || rules::RankOf(card.Code) != rank) {
            continue;
        }
        platform::Element &picture = client.forms.MainForm("cardImage0", card.Slot);
        if (IsRaised(client, picture) || !TakesInput(picture)) {
            continue;
        }
        PressCard(client, picture);
        if (IsRaised(client, picture)) {
            client.cards.keyboardPlay.Raised.push_back({card.Code, client.game.seats.GamesPlayed});
        }
        return;
    }
}

void LowerLastRaised(Client &client) {
    ForgetLoweredCards(client);
    std::vector<KeyRaisedCard> &raised = client.cards.keyboardPlay.Raised;
    if (raised.empty()) {
        return;
    }
    platform::Element *picture = RaisedPictureOf(client, raised.back().Code);
    raised.pop_back();
    if (picture != nullptr) {
        PressCard(client, *picture);
    }
}

// A click on the button as the view reports one, press and click: a hidden
// or disabled button does nothing.
void PressButton(Client &client, int index) {
    platform::Form &main = client.forms.MainForm;
    platform::Element &button = main("Operation", index);
    if (!TakesInput(button)) {
        return;
    }
    if (main.Events.MouseDown) {
        main.Events.MouseDown(button, platform::MouseButton::Left, 0,
                              button.Left + button.Width / 2, button.Top + button.Height / 2);
    }
    // The press may have changed the table (auto-play hands the seat back).
    if (TakesInput(button) && main.Events.Click) {
        main.Events.Click(button);
    }
}

// The keys act only where the mouse could: on the table window while it is
// shown and enabled (the reading dialog disables it) and the keyboard focus
// is not in a text box.
bool TableTakesKeys(const Client &client, const platform::Element *focus) {
    const platform::Form &main = client.forms.MainForm;
    return focus == nullptr && main.Visible && main.Enabled &&
           main.State != platform::WindowState::Minimised && !client.forms.frmSelect.Visible;
}

void PlaceKeyHelp(Client &client) {
    const double scale = client.table.TableScale;
    const auto s = [scale](int designUnits) {
        return static_cast<int>(std::lround(designUnits * scale));
    };
    platform::Form &main = client.forms.MainForm;
    platform::Element &glass = main("imgKeyHelp");
    glass.Move(s(kHelpLeft), s(kHelpTop), s(kHelpWidth), s(kHelpHeight));
    glass.BackColor = kHelpGlass;
    glass.BackTransparent = false;
    platform::Element &text = main("KeyHelp");
    text.Move(s(kHelpLeft + kHelpPadding), s(kHelpTop + kHelpPadding),
              s(kHelpWidth - 2 * kHelpPadding), s(kHelpHeight - 2 * kHelpPadding));
    text.Caption = texts::kKeyHelp;
    text.FontSize = scale < 1.0 ? kSmallHelpFontSize : kHelpFontSize;
    text.ForeColor = kHelpInk;
    text.BackTransparent = true;
    main.BringToFront(glass);
    main.BringToFront(text);
}

void HideKeyHelp(Client &client) {
    platform::Form &main = client.forms.MainForm;
    main("imgKeyHelp").Visible = false;
    main("KeyHelp").Visible = false;
}

}  // namespace

int RankOfKey(int keyCode) {
    if (keyCode >= '3' && keyCode <= '9') {
        return keyCode - '0';
    }
    switch (keyCode) {
        case '0':
        case 'T':
            return 10;
        case 'J':
            return 11;
        case 'Q':
            return 12;
        case 'K':
            return 13;
        case 'A':
            return rules::kAceRank;
        case '2':
            return rules::kTwoRank;
        case 'X':
            return rules::kSmallJokerRank;
        case 'D':
            return rules::kBigJokerRank;
        default:
            return 0;
    }
}

void ToggleKeyHelp(Client &client) {
    platform::Form &main = client.forms.MainForm;
    if (main("KeyHelp").Visible) {
        HideKeyHelp(client);
        return;
    }
    PlaceKeyHelp(client);
    main("imgKeyHelp").Visible = true;
    main("KeyHelp").Visible = true;
}

void KeyboardPlay_KeyDown(Client &client, const platform::Element *focus, int keyCode, int shift) {
    // Control and Alt make other keys of them (Alt then C opens the chat).
    if (!TableTakesKeys(client, focus) ||
        (shift & (platform::shift::Control | platform::shift::Alt)) != 0) {
        return;
    }
    if (const int rank = RankOfKey(keyCode); rank != 0) {
        RaiseNextOfRank(client, rank);
        return;
    }
    switch (keyCode) {
        case platform::key::Back:
            LowerLastRaised(client);
            break;
        case platform::key::Return:
            PressButton(client, kPlayButton);
            break;
        case platform::key::Space:
            PressButton(client, kPassButton);
            break;
        case kHintKey:
            PressButton(client, kHintButton);
            break;
        case kSortKey:
            PressButton(client, kSortButton);
            break;
        case kF2Key:
            ToggleKeyHelp(client);
            break;
        case kStatisticsKey:
            records::ShowStatisticsWindow(client);
            break;
        case platform::key::Escape:
            // The exit dialog keeps its key; the help only gets out of its way.
            HideKeyHelp(client);
            break;
        default:
            break;
    }
}

void WireKeyboardPlay(Client &client) {
    client.forms.MainForm.OnKeyDown([&client](platform::Element *focus, int keyCode, int shift) {
        KeyboardPlay_KeyDown(client, focus, keyCode, shift);
    });
}

}  // namespace tw::cards
