// The local hand's row of cards.
#include "cards/hand_display.h"

#include <array>
#include <string>

#include "cards/play_submission.h"
#include "cards/rules/arrange.h"
#include "cards/rules/card.h"
#include "client/client.h"
#include "net/lobby_link.h"
#include "sound/sound.h"
#include "table/picture_tables.h"

namespace tw::cards {

namespace {

// A raised card stands a fifth of its height above the row.
constexpr int kRaiseFraction = 5;

// view must be 0, 1 or 2; ShowCardFace checks this before calling.
const char *PicturesOf(int view) {
    static constexpr const char *kNames[] = {"cardImage0", "cardImage1", "cardImage2"};
    return kNames[view];
}

// The picture is found through the card's Slot, so hand position k and the picture's index need
// not match.
platform::Element &HandPicture(Client &client, int position) {
    return client.forms.MainForm(
        "cardImage0", client.game.seats.Hands[0].Cards[static_cast<std::size_t>(position)].Slot);
}

// A picture counts as raised when its Top lies above HandTop, since smaller Top values sit higher
// on the form.
bool IsRaised(const Client &client, const platform::Element &picture) {
    return picture.Top < client.game.HandTop;
}

// Sorts a copy of the hand's codes with the given arranger, then moves the codes and raised state
// into the pictures, which keep their places in the row.
template <typename Sorter>
void Arrange(Client &client, Sorter arrange) {
    game::HandRecord &hand = client.game.seats.Hands[0];
    const int count = hand.CardCount;
    std::array<rules::CardCode, game::kMaxCards> codes{};
    std::array<int, game::kMaxCards> tops{};
    // Each picture's Top is recorded before sorting because the raised state travels with the
    // card, not with the picture.
    for (int k = 0; k < count; ++k) {
        codes[static_cast<std::size_t>(k)] = hand.Cards[static_cast<std::size_t>(k)].Code;
        platform::Element &picture = HandPicture(client, k);
        tops[static_cast<std::size_t>(k)] = picture.Top;
        picture.Visible = false;
    }
    // The arranger reorders the codes in place, and origin[k] gives the old position of the card
    // that now stands at k.
    const rules::Arrangement moved =
        arrange(std::span<rules::CardCode>(codes.data(), static_cast<std::size_t>(count)));
    platform::Form &main = client.forms.MainForm;
    for (int k = 0; k < count; ++k) {
        const auto at = static_cast<std::size_t>(k);
        // When the arranger reports failure, each picture keeps its own recorded top.
        const std::size_t from = moved.ok ? moved.origin[at] : at;
        game::CardSlot &card = hand.Cards[at];
        platform::Element &picture = HandPicture(client, k);
        // The picture stays in place; the card and its raised state move to it.
        picture.Top = tops[from];
        // A face is redrawn only where the code at that position changed.
        if (card.Code != codes[at]) {
            card.Code = codes[at];
            ShowCardFace(client, 0, card.Slot, rules::FaceIndexOf(card.Code));
        }
        // Bringing each picture forward in row order leaves each later card lying over the one
        // before it.
        main.BringToFront(picture);
        picture.Visible = true;
    }
    if (count >= 15) {
        // A long row must not cover the place panel.
        main.BringToFront(main("imgLocation"));
        main.BringToFront(main("Location"));
    }
}

}  // namespace

bool ShowCardFace(Client &client, int view, int slot, int faceIndex) {
    if (view < 0 || view > 2) {
        return false;
    }
    // An invalid face index minimises the table and restores the game hall before returning false,
    // so the caller shows nothing.
    if (!rules::IsValidFaceIndex(faceIndex)) {
        client.forms.MainForm.State = platform::WindowState::Minimised;
        net::RestoreLobby(client);
        return false;
    }
    return table::LoadTablePicture(client.forms.MainForm(PicturesOf(view), slot),
                                   client.table.Pictures.CardFaceIds, faceIndex);
}

bool IsHandSlot(const Client &client, int slot) {
    const game::HandRecord &hand = client.game.seats.Hands[0];
    // Only the first CardCount cards are searched, so the picture of a card already played is not
    // a hand slot.
    for (int k = 0; k < hand.CardCount; ++k) {
        if (hand.Cards[static_cast<std::size_t>(k)].Slot == slot) {
            return true;
        }
    }
    return false;
}

void LayOutHand(Client &client) {
    const game::HandRecord &hand = client.game.seats.Hands[0];
    const double width = client.forms.MainForm("cardImage0", 0).Width;
    // The row starts left of the anchor by a width that grows with the card count; for example, 17
    // cards at scale 1 start (17 × 0.11 + 0.39) × 90 = 203.4 to the left, and cards are spaced a
    // fifth or so of a picture's width apart.
    const double first =
        hand.PlayAnchor1.X - (hand.CardCount * 0.11 + 0.39) * 90 * client.table.TableScale;
    for (int k = 0; k < hand.CardCount; ++k) {
        platform::Element &picture = HandPicture(client, k);
        picture.Visible = false;
        picture.Left = static_cast<int>(first + k * 0.22 * width);
        picture.Visible = true;
    }
}

void RaiseCard(Client &client, int slot) {
    platform::Element &picture = client.forms.MainForm("cardImage0", slot);
    // The toggle reads the picture's position rather than a stored flag, so a card raised by a
    // hint is lowered by the next click.
    if (!IsRaised(client, picture)) {
        // For example, a picture 100 high rises to HandTop − 20.
        picture.Top = client.game.HandTop - picture.Height / kRaiseFraction;
        sound::PlayEffect(client, sound::kRaiseEffect);
    } else {
        picture.Top = client.game.HandTop;
        sound::PlayEffect(client, sound::kLowerEffect);
    }
}

void LowerAllCards(Client &client) {
    // Only pictures of cards still in the hand are lowered.
    for (int k = 0; k < client.game.seats.Hands[0].CardCount; ++k) {
        HandPicture(client, k).Top = client.game.HandTop;
    }
}

void ArrangeHandByRank(Client &client, bool wildApart) {
    Arrange(client, [wildApart](std::span<rules::CardCode> codes) {
        return rules::ArrangeByRank(codes, wildApart);
    });
}

void ArrangeHandByGroup(Client &client, bool wildApart) {
    Arrange(client, [wildApart](std::span<rules::CardCode> codes) {
        return rules::ArrangeByGroup(codes, wildApart);
    });
}

void SortButton_Click(Client &client) {
    if (!client.game.GameInProgress) {
        return;
    }
    // Wild cards stand apart once the landlord is known.
    const bool wildApart = client.forms.MainForm("imgDizhu").Visible;
    // Each press flips the flag first and then arranges by the new value, so presses alternate
    // between the two orders.
    client.game.round.RankArranged = !client.game.round.RankArranged;
    if (client.game.round.RankArranged) {
        ArrangeHandByRank(client, wildApart);
    } else {
        ArrangeHandByGroup(client, wildApart);
    }
}

void WireHandControls(Client &client) {
    platform::Form &main = client.forms.MainForm;
    main.OnMouseDown("cardImage0", [&client](platform::Element &card, platform::MouseButton button,
                                             int, int, int) {
        // A left click toggles only cards still in the hand, while a right click on any card
        // picture plays the raised cards.
        if (button == platform::MouseButton::Left && IsHandSlot(client, card.Index)) {
            RaiseCard(client, card.Index);
        } else if (button == platform::MouseButton::Right) {
            // Any card, raised or not: the raised ones are played.
            PlayByRightClick(client);
        }
    });
}

}  // namespace tw::cards
