// The replay's table dressed for watching.
#include "records/replay_table.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "cards/rules/card.h"
#include "client/client.h"
#include "game/game_state.h"
#include "platform/pictures.h"
#include "table/picture_tables.h"

namespace tw::records {

namespace {

// The controls of the table: the send and tool buttons, the chat line and
// its history label, auto-play's button, the play, sort, previous-trick and
// restore buttons, the call, bid and kick buttons, and the keys' help.
constexpr std::string_view kLiveControls[] = {
    "AnNiu",       "Chat",       "Lbchat",     "AutoPlayButton", "Operation",
    "CDjiaodizhu", "btnJiaofen", "CDOpration", "imgKeyHelp",     "KeyHelp",
};
// The sheet's close picture.
constexpr std::string_view kSheetClose = "Image1";

// An open hand's cards in design units: smaller than the local hand's
// 90 x 120, each card a third of its width right of the one before and,
// in the second row, a little less than half its height lower, so that the
// rank and suit in every card's top left corner stay in view.
constexpr double kCardWidth = 70;
constexpr double kCardHeight = 94;
constexpr double kCardStep = 22;
constexpr double kRowDrop = 40;
constexpr int kCardsPerRow = 10;
// Below the top bar; the left seat's hand from the table's left edge, the
// right seat's up to the wild-card panel (x 932). Two rows end above the
// opponents' plays and bubbles (y 280) and the turn clock (y 235).
constexpr double kBelowBar = 4;
constexpr double kLeftSeatLeft = 10;
constexpr double kRightSeatRight = 925;

int Scaled(double designUnits, double scale) {
    return static_cast<int>(std::lround(designUnits * scale));
}

// A card's own face, whatever a wild card was read as.
int OwnFace(std::uint32_t code) {
    const auto card = static_cast<rules::CardCode>(code);
    return rules::RankOf(card) +
           16 * rules::HighBit(static_cast<std::uint32_t>(rules::SuitBitOf(card) & 15));
}

// In the top bar between the seat's face and its name: the open hand takes
// the marker's place on the felt.
void PlaceMarkerInBar(platform::Form &table, int viewPos) {
    platform::Element &marker = table("imgDizhu");
    const platform::Element &face = table("Tou", viewPos);
    const platform::Element &name = table("Nid", viewPos);
    const int faceRight = face.Left + face.Width;
    marker.Move(faceRight + std::max(0, (name.Left - faceRight - marker.Width) / 2),
                face.Top + (face.Height - marker.Height) / 2);
    table.BringToFront(marker);
}

}  // namespace

bool IsLiveControl(const platform::Element &element) {
    return std::find(std::begin(kLiveControls), std::end(kLiveControls), element.Name) !=
           std::end(kLiveControls);
}

void HideLiveControls(platform::Form &table, platform::Form &sheet) {
    for (platform::Element &element : table.Elements()) {
        if (IsLiveControl(element)) {
            element.Visible = false;
        }
    }
    sheet(std::string(kSheetClose)).Visible = false;
}

void AddOpenWildFrames(platform::Form &table) {
    for (int i = 0; i < kOpenWildFrames; ++i) {
        platform::Element &frame = table.Add(kOpenWildFrame, i, platform::ElementKind::Image);
        frame.Picture = platform::design::kWildFrame;
        frame.Stretch = true;
        frame.Visible = false;
    }
}

void LayOutOpenHands(const Client &client, platform::Form &table,
                     const std::array<std::vector<std::uint32_t>, 3> &hands) {
    for (int i = 0; i < kOpenWildFrames; ++i) {
        table(kOpenWildFrame, i).Visible = false;
    }
    const double scale = client.table.TableScale;
    const int width = Scaled(kCardWidth, scale);
    const int height = Scaled(kCardHeight, scale);
    const int step = Scaled(kCardStep, scale);
    const int drop = Scaled(kRowDrop, scale);
    const platform::Element &bar = table("imgDinglan");
    const int top = bar.Top + bar.Height + Scaled(kBelowBar, scale);
    int front = 0;
    for (const platform::Element &e : table.Elements()) {
        front = std::max(front, e.ZOrder);
    }
    int frames = 0;
    bool opened = false;
    for (int v = 1; v < game::kSeats; ++v) {
        const std::vector<std::uint32_t> &hand = hands[static_cast<std::size_t>(v)];
        platform::Element &fan = table("shanImage", v - 1);
        if (hand.empty() || !fan.Visible) {
            continue;
        }
        fan.Visible = false;
        opened = true;
        // The pictures of the seat's slots that no play has used yet.
        const game::HandRecord &record = client.game.seats.Hands[static_cast<std::size_t>(v)];
        const int base = client.game.round.ShownCardBase[static_cast<std::size_t>(v - 1)];
        const int n = static_cast<int>(hand.size());
        const int rows = (n + kCardsPerRow - 1) / kCardsPerRow;
        const int perRow = (n + rows - 1) / rows;
        const int rowWidth = width + (perRow - 1) * step;
        const int left =
            v == 1 ? Scaled(kLeftSeatLeft, scale) : Scaled(kRightSeatRight, scale) - rowWidth;
        for (int k = 0; k < n && base + k < game::kMaxCards; ++k) {
            const int slot = record.Cards[static_cast<std::size_t>(base + k)].Slot;
            if (slot < 0 || slot >= game::kMaxCards) {
                continue;
            }
            const std::uint32_t code = hand[static_cast<std::size_t>(k)];
            const int face = OwnFace(code);
            if (!rules::IsValidFaceIndex(face)) {
                continue;
            }
            platform::Element &picture = table(v == 1 ? "cardImage1" : "cardImage2", slot);
            picture.Picture = table::PictureId(client.table.Pictures.CardFaceIds, face);
            picture.Stretch = true;
            picture.Move(left + (k % perRow) * step, top + (k / perRow) * drop, width, height);
            picture.ZOrder = ++front;
            picture.Visible = true;
            if (rules::IsWild(static_cast<rules::CardCode>(code)) && frames < kOpenWildFrames) {
                platform::Element &frame = table(kOpenWildFrame, frames++);
                frame.Move(picture.Left, picture.Top, width, height);
                frame.ZOrder = ++front;
                frame.Visible = true;
            }
        }
    }
    if (!opened) {
        return;
    }
    for (int v = 1; v < game::kSeats; ++v) {
        if (client.game.seats.Hands[static_cast<std::size_t>(v)].IsLandlord &&
            table("imgDizhu").Visible) {
            PlaceMarkerInBar(table, v);
        }
    }
}

}  // namespace tw::records
