// Every seat's play on the table and the previous-trick view.
#include "cards/play_display.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "cards/card_counter_panel.h"
#include "cards/hand_display.h"
#include "cards/play_submission.h"
#include "cards/rules/card.h"
#include "cards/rules/reading.h"
#include "cards/seat_view.h"
#include "client/client.h"
#include "game/clocks.h"
#include "game/prompts.h"
#include "sound/sound.h"
#include "table/layout.h"
#include "table/picture_tables.h"

namespace tw::cards {

namespace {

using rules::KindNumber;
using rules::PlayKind;

// Only imgLzkuang(0..3) exist: a game has at most four wild cards.
constexpr int kFrames = 4;
// The bubble pictures of a play: for ViewPos v, BubbleIds(4v) and (4v + 1)
// are the two bomb bubbles, (4v + 2) the rocket's.
constexpr int kRocketBubble = 2;
// Below this font size the multiplier label shrinks no further.
constexpr int kSmallestMultiplierFont = 2;
// Above this multiplier the label's digits no longer fit its size.
constexpr std::int32_t kLongMultiplier = 1000;

const char *PicturesOf(int viewPos) {
    static constexpr const char *kNames[] = {"cardImage0", "cardImage1", "cardImage2"};
    return kNames[viewPos];
}

bool IsPictureSlot(int slot) {
    return slot >= 0 && slot < game::kMaxCards;
}

bool IsBombKind(int kind) {
    return kind >= KindNumber(PlayKind::SoftBomb) && kind <= KindNumber(PlayKind::RocketWithTwo);
}

// The pictures listed in a slot list, one ViewPos.
template <typename Action>
void ForEachPicture(Client &client, int viewPos, const PictureSlots &list, Action action) {
    const int count = std::clamp<int>(list.Count, 0, static_cast<int>(list.Slots.size()));
    for (int i = 0; i < count; ++i) {
        const int slot = list.Slots[static_cast<std::size_t>(i)];
        if (IsPictureSlot(slot)) {
            action(client.forms.MainForm(PicturesOf(viewPos), slot));
        }
    }
}

void HidePictures(Client &client, int viewPos, const PictureSlots &list) {
    ForEachPicture(client, viewPos, list,
                   [](platform::Element &picture) { picture.Visible = false; });
}

void ShowInFront(Client &client, int viewPos, const PictureSlots &list) {
    platform::Form &main = client.forms.MainForm;
    ForEachPicture(client, viewPos, list, [&main](platform::Element &picture) {
        picture.Visible = true;
        main.BringToFront(picture);
    });
}

void HideFrames(Client &client, int viewPos) {
    const FrameSlots &frames = client.cards.plays.WildFrames[static_cast<std::size_t>(viewPos)];
    const int count = std::clamp<int>(frames.Count, 0, static_cast<int>(frames.Frames.size()));
    for (int i = 0; i < count; ++i) {
        const int frame = frames.Frames[static_cast<std::size_t>(i)];
        if (frame >= 0 && frame < kFrames) {
            client.forms.MainForm("imgLzkuang", frame).Visible = false;
        }
    }
}

// The seat's current play becomes its previous one, and neither is shown.
void RetireShownPlay(Client &client, int viewPos) {
    PlayDisplayState &plays = client.cards.plays;
    const auto v = static_cast<std::size_t>(viewPos);
    HidePictures(client, viewPos, plays.PreviousPlays[v]);
    plays.PreviousPlays[v] = plays.ShownPlays[v];
    HidePictures(client, viewPos, plays.PreviousPlays[v]);
    HideFrames(client, viewPos);
}

sound::Speaker SpeakerAt(const Client &client, int viewPos) {
    const game::PlayerInfo &player = client.game.seats.Players[static_cast<std::size_t>(viewPos)];
    return {player.VoiceCode1, player.VoiceCode2, player.Gender, player.VoiceByte};
}

// A fair 0 or 1 from the client's own random source.
int DrawOneOfTwo(Client &client) {
    return static_cast<int>(client.draws() % 2);
}

void ShowBubble(Client &client, int viewPos, int bubble) {
    game::ShowSpeechBubble(client, viewPos,
                           table::PictureId(client.table.Pictures.BubbleIds, bubble));
}

// The seat has spoken: its bubble stays for the bubble timer, another
// seat's goes.
void Spoke(Client &client, int viewPos) {
    game::ArmBubbleTimer(client);
    game::ChangeSpeaker(client, viewPos);
}

void AddToBombList(Client &client, int kind, int rank) {
    std::array<std::int16_t, 41> &bombs = client.game.round.BombList;
    const int used = std::clamp<int>(bombs[0], 0, 2 * kMaxBombs);
    if (used >= 2 * kMaxBombs) {
        return;
    }
    bombs[static_cast<std::size_t>(used + 1)] = static_cast<std::int16_t>(kind);
    bombs[static_cast<std::size_t>(used + 2)] = static_cast<std::int16_t>(rank);
    bombs[0] = static_cast<std::int16_t>(used + 2);
}

void RaiseMultiplier(Client &client, int kind) {
    game::GameState &game = client.game;
    std::int64_t factor = 1;
    if (kind == KindNumber(PlayKind::SoftBomb)) {
        factor = 2;
    } else if (kind == KindNumber(PlayKind::HardBomb) || kind == KindNumber(PlayKind::Rocket)) {
        factor = game.round.WildCardCount > 0 ? 4 : 2;
    }
    const std::int64_t raised = std::int64_t{game.round.Multiplier} * factor;
    game.round.Multiplier = static_cast<std::int32_t>(
        std::min<std::int64_t>(raised, std::numeric_limits<std::int32_t>::max()));
    platform::Element &label = client.forms.MainForm("lblBeishu");
    if (game.round.Multiplier > kLongMultiplier && label.FontSize > kSmallestMultiplierFont) {
        if (client.cards.playView.MultiplierFontSize == 0) {
            client.cards.playView.MultiplierFontSize = label.FontSize;
        }
        label.FontSize -= 2;
    }
    ShowMultiplier(client);
}

// The sounds of a play; bombs and rockets also count in the bomb list and
// the multiplier.
void SoundAndStakes(Client &client, int viewPos, const protocol::PlayReport &report) {
    const int kind = report.Kind;
    if (IsBombKind(kind)) {
        AddToBombList(client, kind, rules::RankOf(report.Cards[0]));
        RaiseMultiplier(client, kind);
    }
    if (kind == KindNumber(PlayKind::SoftBomb) || kind == KindNumber(PlayKind::HardBomb) ||
        kind == KindNumber(PlayKind::Rocket)) {
        if (client.sound.SoundAvailable()) {
            sound::PlayBombSounds(client, SpeakerAt(client, viewPos), kind,
                                  client.game.round.WildCardCount, DrawOneOfTwo(client));
        }
    } else {
        // Ordinary plays, and the rocket with two, which has no line of its own.
        sound::PlayEffect(client, sound::kPlayEffect);
    }
}

// The reading rank of a played card: a wild card carries it in the high
// nibble of its lowest byte.
std::int16_t ReadingRank(protocol::WireCard card) {
    if (rules::IsWild(card)) {
        return static_cast<std::int16_t>(rules::SuitBitOf(card) >> 4);
    }
    return static_cast<std::int16_t>(rules::RankOf(card));
}

// The card's own face, whatever it is read as.
int OwnFace(protocol::WireCard card) {
    return rules::RankOf(card) +
           16 * rules::HighBit(static_cast<std::uint32_t>(rules::SuitBitOf(card) & 15));
}

// An opponent's cards: the pictures of its hand slots not used yet in this
// game, each wild card under the next free frame.
int LayOutOpponentPlay(Client &client, int viewPos, const protocol::PlayReport &report) {
    game::GameState &game = client.game;
    PlayDisplayState &plays = client.cards.plays;
    platform::Form &main = client.forms.MainForm;
    const auto v = static_cast<std::size_t>(viewPos);
    const game::HandRecord &hand = game.seats.Hands[v];
    // Played cards have the size of cardImage1(0), which the layout has
    // already scaled.
    const platform::Element &model = main("cardImage1", 0);
    const int width = model.Width;
    const int height = model.Height;
    const int n = report.Count;
    const double first = hand.PlayAnchor1.X - (n * 0.11 + 0.39) * width;
    int placed = 0;
    for (int k = 0; k < n; ++k) {
        const int j = game.round.ShownCardBase[v - 1] + k;
        if (j >= game::kMaxCards) {
            break;
        }
        const int slot = hand.Cards[static_cast<std::size_t>(j)].Slot;
        if (!IsPictureSlot(slot)) {
            continue;
        }
        const protocol::WireCard card = report.Cards[static_cast<std::size_t>(k)];
        if (!ShowCardFace(client, viewPos, slot, OwnFace(card))) {
            continue;
        }
        platform::Element &picture = main(PicturesOf(viewPos), slot);
        picture.Move(static_cast<int>(first + k * 0.22 * width), hand.PlayAnchor1.Y, width, height);
        picture.Visible = true;
        main.BringToFront(picture);
        plays.ShownPlays[v].Slots[static_cast<std::size_t>(placed++)] =
            static_cast<std::int16_t>(slot);
        const int frame = FramesUsed(plays);
        if (rules::IsWild(card) && frame < kFrames) {
            platform::Element &box = main("imgLzkuang", frame);
            box.Move(picture.Left, picture.Top);
            box.Visible = true;
            main.BringToFront(box);
            FrameSlots &frames = plays.WildFrames[v];
            frames.Frames[static_cast<std::size_t>(frames.Count++)] =
                static_cast<std::int16_t>(frame);
        }
    }
    return placed;
}

}  // namespace

void HandlePlayReport(Client &client, const protocol::PlayReport &report) {
    EndPreviousTrickView(client);
    // Play has begun: a kick offer left open is over.
    game::CloseKickOffer(client);

    PlayDisplayState &plays = client.cards.plays;
    if (report.FreeLead) {
        for (int v = 0; v < game::kSeats; ++v) {
            HidePictures(client, v, plays.ShownPlays[static_cast<std::size_t>(v)]);
            HideFrames(client, v);
        }
    }

    const int own = game::OwnSeatMask(client.game);
    const int next = report.NextSeatMask & 7;
    if (next != 0 && next == own) {
        // The local seat's last play goes to the previous trick.
        RetireShownPlay(client, 0);
        OpenPlayPrompt(client, report.FreeLead);
    } else {
        ClosePlayPrompt(client);
        client.game.clocks.MyPlayClock = false;
        if (next != 0) {
            game::StartCountdown(
                client,
                game::ViewPosOf(static_cast<std::uint32_t>(next), static_cast<std::uint32_t>(own)),
                client.game.clocks.TurnTime, game::Clock::Turn);
        } else {
            // Nobody acts next: the game is over and the score sheet follows.
            game::StopClock(client, game::Clock::Turn);
            game::HideCountdown(client);
        }
    }

    if (report.Count != 0) {
        ShowPlay(client, report);
    } else {
        ShowPass(client, report);
    }
    // Whatever the report carried, a new trick has nothing to beat.
    if (report.FreeLead) {
        client.game.round.LastPlayKind = KindNumber(PlayKind::None);
    }
    RememberPlay(client, report);
    plays.FirstPlay = false;
    CountPlay(client, report);
}

void ShowPass(Client &client, const protocol::PlayReport &report) {
    const int v = game::ViewPosOfSeat(client.game, report.ActingSeatMask & 15u);
    // The landlord's opening lead comes as a pass: it shows and says nothing.
    if (!client.cards.plays.FirstPlay && v > 0) {
        ShowBubble(client, v, game::PassBubble(v));
        sound::PlayEffect(client, sound::kPassEffect);
    }
    Spoke(client, v);
    RetireShownPlay(client, v);
    client.cards.plays.ShownPlays[static_cast<std::size_t>(v)].Count = 0;
}

void ShowPlay(Client &client, const protocol::PlayReport &report) {
    game::GameState &game = client.game;
    const int v = game::ViewPosOfSeat(client.game, report.ActingSeatMask & 15u);
    SoundAndStakes(client, v, report);
    // The local play was drawn when it was sent.
    if (v == 0) {
        return;
    }
    const auto at = static_cast<std::size_t>(v);
    RetireShownPlay(client, v);

    const int n = report.Count;
    game.round.LastPlayCount = static_cast<std::int16_t>(n);
    game.round.LastPlayKind = report.Kind;
    for (int k = 0; k < n; ++k) {
        game.round.LastPlayRanks[static_cast<std::size_t>(k)] =
            ReadingRank(report.Cards[static_cast<std::size_t>(k)]);
    }

    const int kind = report.Kind;
    if (kind == KindNumber(PlayKind::Rocket)) {
        ShowBubble(client, v, 4 * v + kRocketBubble);
    } else if (kind == KindNumber(PlayKind::SoftBomb) || kind == KindNumber(PlayKind::HardBomb)) {
        ShowBubble(client, v, 4 * v + DrawOneOfTwo(client));
    }
    Spoke(client, v);

    PlayDisplayState &plays = client.cards.plays;
    plays.ShownPlays[at].Count = static_cast<std::int16_t>(LayOutOpponentPlay(client, v, report));

    game::HandRecord &hand = game.seats.Hands[at];
    hand.CardCount = static_cast<std::int16_t>(std::max(0, hand.CardCount - n));
    game.round.ShownCardBase[at - 1] =
        static_cast<std::int16_t>(std::min(game::kMaxCards, game.round.ShownCardBase[at - 1] + n));
    platform::Element &fan = client.forms.MainForm("shanImage", v - 1);
    if (hand.CardCount == 0) {
        game.round.LastPlayer = static_cast<std::int16_t>(v);
        fan.Visible = false;
    } else {
        table::ShowBackFan(client, v, hand.CardCount, game.round.BackStyle);
    }
}

void ShowPreviousTrick(Client &client) {
    PlayDisplayState &plays = client.cards.plays;
    if (!client.game.GameInProgress || !plays.LastRoundArmed) {
        return;
    }
    plays.LastRoundArmed = false;
    PreviousTrickView &view = client.cards.playView.PreviousTrick;
    view = {};
    view.Up = true;
    platform::Form &main = client.forms.MainForm;
    for (int f = 0; f < kFrames; ++f) {
        platform::Element &frame = main("imgLzkuang", f);
        view.FramesHidden[static_cast<std::size_t>(f)] = frame.Visible;
        frame.Visible = false;
    }
    for (int v = 0; v < game::kSeats; ++v) {
        const auto at = static_cast<std::size_t>(v);
        PictureSlots &hidden = view.Hidden[at];
        ForEachPicture(client, v, plays.ShownPlays[at], [&hidden](platform::Element &picture) {
            if (picture.Visible) {
                hidden.Slots[static_cast<std::size_t>(hidden.Count++)] =
                    static_cast<std::int16_t>(picture.Index);
                picture.Visible = false;
            }
        });
    }
    // Shown after every seat's current play is hidden: a picture may be in a
    // seat's previous play and in its current one.
    for (int v = 0; v < game::kSeats; ++v) {
        const auto at = static_cast<std::size_t>(v);
        view.Shown[at] = plays.PreviousPlays[at];
        ShowInFront(client, v, view.Shown[at]);
    }
    platform::Element &tag = main("lblLastRound");
    tag.Visible = true;
    main.BringToFront(tag);
    client.timers.Timerformer->SetEnabled(true);
}

void Timerformer_Timer(Client &client) {
    EndPreviousTrickView(client);
}

void EndPreviousTrickView(Client &client) {
    client.timers.Timerformer->SetEnabled(false);
    PreviousTrickView &view = client.cards.playView.PreviousTrick;
    if (!view.Up) {
        return;
    }
    for (int v = 0; v < game::kSeats; ++v) {
        HidePictures(client, v, view.Shown[static_cast<std::size_t>(v)]);
    }
    for (int v = 0; v < game::kSeats; ++v) {
        ShowInFront(client, v, view.Hidden[static_cast<std::size_t>(v)]);
    }
    platform::Form &main = client.forms.MainForm;
    main("lblLastRound").Visible = false;
    for (int f = 0; f < kFrames; ++f) {
        if (view.FramesHidden[static_cast<std::size_t>(f)]) {
            platform::Element &frame = main("imgLzkuang", f);
            frame.Visible = true;
            main.BringToFront(frame);
        }
    }
    view = {};
    client.cards.plays.LastRoundArmed = true;
}

void ShowMultiplier(Client &client) {
    platform::Element &label = client.forms.MainForm("lblBeishu");
    if (client.game.round.Multiplier <= 1 && client.cards.playView.MultiplierFontSize != 0) {
        label.FontSize = client.cards.playView.MultiplierFontSize;
        client.cards.playView.MultiplierFontSize = 0;
    }
    label.Caption = std::to_string(client.game.round.Multiplier);
}

}  // namespace tw::cards
