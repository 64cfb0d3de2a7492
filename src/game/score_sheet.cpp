// The score sheet that ends a game and the continue button that starts the next.
#include "game/score_sheet.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "cards/card_counter_panel.h"
#include "cards/hand_display.h"
#include "cards/play_display.h"
#include "cards/play_submission.h"
#include "cards/rules/arrange.h"
#include "cards/rules/card.h"
#include "client/client.h"
#include "client/texts.h"
#include "game/clocks.h"
#include "game/prompts.h"
#include "game/sheet_lines.h"
#include "game/table_lifecycle.h"
#include "net/seats.h"
#include "records/game_records.h"
#include "records/statistics.h"
#include "sound/sound.h"
#include "table/forms.h"
#include "table/picture_tables.h"

namespace tw::game {

namespace {

// The continue picture of the continue button.
constexpr int kContinuePicture = 6;
// The close picture of the score window: the dialogs' OK button.
constexpr int kClosePicture = 0;

// ID(i) of the score window: red over the landlord's column, light yellow
// over a farmer's. A pure red is too dark to read on the window's dark band.
constexpr std::uint32_t kLandlordInk = 0xFF6A5A;
constexpr std::uint32_t kFarmerInk = 0xFFFF80;

// The fixed widths of the records window's lines, in characters.
constexpr std::size_t kGradeWidth = 13;
constexpr std::size_t kGameNumberWidth = 12;

// Table positions 0..2 of the own seat's view.
constexpr std::size_t Seat(int viewPos) {
    return static_cast<std::size_t>(viewPos);
}

template <typename Number>
void SaturatingIncrement(Number &value) {
    if (value < std::numeric_limits<Number>::max()) {
        ++value;
    }
}

// Shows the remaining cards of an opponent face up in the row of its played
// cards' pictures, sorted by rank with the wild cards apart. Only the slots
// below 20 take cards, and never more cards than the packet carries.
void RevealHand(Client &client, int viewPos, const std::vector<protocol::WireCard> &cards) {
    GameState &game = client.game;
    HandRecord &hand = game.seats.Hands[Seat(viewPos)];
    const int base = std::clamp<int>(game.round.ShownCardBase[Seat(viewPos - 1)], 0, kMaxCards);
    const int held = std::clamp<int>(hand.CardCount, 0, kMaxCards);
    const int count = std::min({held, kMaxCards - base, static_cast<int>(cards.size())});
    if (count <= 0) {
        return;
    }
    std::array<rules::CardCode, kMaxCards> codes{};
    for (int k = 0; k < count; ++k) {
        codes[Seat(k)] = cards[Seat(k)];
    }
    rules::ArrangeByRank(std::span<rules::CardCode>(codes.data(), Seat(count)), true);

    platform::Form &main = client.forms.MainForm;
    const char *pictures = viewPos == 1 ? "cardImage1" : "cardImage2";
    const double first = hand.PlayAnchor1.X - (count * 0.11 + 0.39) * 80 * client.table.TableScale;
    for (int k = 0; k < count; ++k) {
        CardSlot &card = hand.Cards[Seat(base + k)];
        card.Code = codes[Seat(k)];
        if (card.Slot < 0 || card.Slot >= kMaxCards) {
            continue;  // no picture belongs to this slot
        }
        if (!cards::ShowCardFace(client, viewPos, card.Slot, rules::FaceIndexOf(card.Code))) {
            return;  // an impossible card: the table has gone back to the game hall
        }
        platform::Element &picture = main(pictures, card.Slot);
        picture.Visible = false;
        picture.Top = static_cast<int>(hand.PlayAnchor2.Y - 1.5 * picture.Height);
        picture.Left = static_cast<int>(first + k * 0.22 * picture.Width);
        main.BringToFront(picture);
        picture.Visible = true;
    }
}

// The wait for the next game: the button works again and the clock counts 15.
void StartNextGameWait(Client &client) {
    GameState &game = client.game;
    platform::Form &main = client.forms.MainForm;
    table::ShowNotice(main("Sysmsg", 0), texts::kPressContinue);
    SetContinueLocked(client, false);
    game.GameInProgress = false;
    game.ReadyPressed = false;
    game.TableReset = false;
    table::ShowNotice(main("Sysmsg", 1), texts::kGameStartsSoon);
    if (client.net.Command.Spectator) {
        return;
    }
    // The clock stays where the last turn left it.
    StartCountdown(client, -1, kNextGameSeconds, Clock::Start);
    main("lblBeishu").Visible = false;
    main("lblDifen").Visible = false;
}

}  // namespace

void ShowScoreWindow(Client &client) {
    platform::Form &score = client.forms.Score;
    if (!score.Visible) {
        const platform::Form &main = client.forms.MainForm;
        platform::CentreOver(score, main);
    }
    table::LoadTablePicture(score("Image1"), client.table.Pictures.DialogButtonIds, kClosePicture);
    score.Visible = true;
}

void HandleScoreSheet(Client &client, const protocol::ScoreSheet &sheet) {
    // The sheet's face-up rows must not meet a previous-trick view that
    // restores the pictures it hid.
    cards::EndPreviousTrickView(client);
    GameState &game = client.game;
    platform::Form &main = client.forms.MainForm;
    platform::Form &score = client.forms.Score;

    // The game is over: nothing of it waits for an answer any more.
    game.GameInProgress = false;
    cards::ClosePlayPrompt(client);
    CloseCallPrompt(client);
    CloseBidPrompt(client);
    HideCountdown(client);
    StopClock(client, Clock::Turn);
    client.net.Channels[net::kTurnClock].Ticks = 0;
    for (int i = 0; i < 2; ++i) {
        main("shanImage", i).Visible = false;
    }
    for (int i = 0; i < protocol::kBottomCards; ++i) {
        main("imgDipai", i).Visible = false;
    }

    const std::uint8_t own = game.seats.Hands[0].SeatBit;
    for (std::size_t h = 0; h < sheet.RevealedSeatMasks.size(); ++h) {
        const std::uint8_t mask = sheet.RevealedSeatMasks[h];
        if ((mask & 7) == 0) {
            continue;  // names no seat
        }
        const int viewPos = ViewPosOf(mask, own);
        if (viewPos != 0) {
            RevealHand(client, viewPos, sheet.RevealedCards[h]);
        }
    }
    cards::CountRevealedHands(client, sheet);

    SheetFacts facts;
    facts.OwnSeatMask = own;
    facts.BaseScore = game.round.BaseScore;
    facts.WildGame = game.round.WildCardCount > 0;
    for (std::size_t v = 0; v < kSeats; ++v) {
        const HandRecord &hand = game.seats.Hands[v];
        facts.IsLandlord[v] = hand.IsLandlord;
        facts.KickLevels[v] = hand.KickLevel;
        facts.ScoreChanges[v] = hand.ScoreChange;
    }
    facts.BombList = game.round.BombList;
    facts.LastPlayer = game.round.LastPlayer;
    const SheetLines lines = BuildSheetLines(sheet, facts);

    for (int i = 0; i < kSeats; ++i) {
        score("ID", i).ForeColor = facts.IsLandlord[Seat(i)] ? kLandlordInk : kFarmerInk;
        score("State", i).Lines = lines.Details[Seat(i)];
        score("State", i + 4).Lines = lines.Finals[Seat(i)];
        HandRecord &hand = game.seats.Hands[Seat(i)];
        hand.ScoreChange = lines.ScoreChanges[Seat(i)];
        hand.KickLevel = lines.KickLevels[Seat(i)];
    }
    // The closing voice of the seat that played last, once.
    if (sheet.LandlordSwept && game.round.LastPlayer >= 0 && game.round.LastPlayer < kSeats) {
        const PlayerInfo &player = game.seats.Players[Seat(game.round.LastPlayer)];
        sound::PlayGameEndSounds(
            client, {player.VoiceCode1, player.VoiceCode2, player.Gender, player.VoiceByte});
    }

    for (const protocol::ScoreRow &row : sheet.Rows) {
        const int v = ViewPosOf(row.SeatMask, own);
        const double change = game.seats.Hands[Seat(v)].ScoreChange;
        const auto final = static_cast<double>(row.Final);
        game.round.FinalScores[Seat(v)] = final;

        PlayerInfo &player = game.seats.Players[Seat(v)];
        player.Gold = std::max(0.0, player.Gold + final);
        if (change > 0) {
            SaturatingIncrement(player.Wins);
        } else if (change < 0) {
            SaturatingIncrement(player.Losses);
        }
        player.Points += final;
        if (player.Points < 0) {
            player.Points = 1;
        }

        game.seats.RunTotals[Seat(v)] += final;
        client.forms.Hero("sunScore", v).Caption =
            AmountText(game.seats.RunTotals[Seat(v)]) + lines.Unit;
        client.forms.Hero("Grade", v)
            .Lines.push_back(PaddedRight(AmountText(final) + lines.Unit, kGradeWidth));
        const std::string level = LevelName(row.Level);
        if (!level.empty()) {
            platform::Element &label = main("Level", v);
            label.Caption = level;
            main.BringToFront(label);
        }
    }

    SaturatingIncrement(game.seats.GamesPlayed);
    client.forms.Hero("Num").Lines.push_back(
        PaddedRight(std::to_string(game.seats.GamesPlayed), kGameNumberWidth));
    for (int i = 0; i < kSeats; ++i) {
        main("Cash", i).Caption = AmountText(game.seats.Players[Seat(i)].Gold) + lines.Unit;
    }
    if (main.State != platform::WindowState::Minimised) {
        ShowScoreWindow(client);
    }
    records::WriteGameRecord(client, game.seats.GamesPlayed);
    records::RecordGameStatistics(client, sheet);

    StartNextGameWait(client);
    sound::PlayEffect(client,
                      game.round.FinalScores[0] > 0 ? sound::kWinEffect : sound::kLoseEffect);
}

void ContinueButton_Click(Client &client) {
    GameState &game = client.game;
    if (game.ButtonLocked[kContinueButton] || game.GameInProgress) {
        return;
    }
    platform::Form &main = client.forms.MainForm;
    table::LoadTablePicture(main("AnNiu", kContinueButton), client.table.Pictures.ToolButtonIds,
                            kContinuePicture);
    platform::Element &ready = main("OK", 0);
    ready.Visible = true;
    main.BringToFront(ready);
    game.ReadyPressed = true;
    StopClock(client, Clock::Start);
    HideCountdown(client);
    SayReady(client);
}

void Score_Image1_Click(Client &client) {
    client.forms.Score.Visible = false;
}

void WireScoreWindow(Client &client) {
    platform::Form &score = client.forms.Score;
    score.OnClick("Image1", [&client](platform::Element &) { Score_Image1_Click(client); });
    score.Events.Click = [&score](platform::Element &element) { score.RouteClick(element); };
    score.Events.Unload = [&client] { Score_Image1_Click(client); };
}

void ResetScoreWindow(Client &client) {
    platform::Form &score = client.forms.Score;
    for (int v = 0; v < kSeats; ++v) {
        score("Tou", v).Picture = 0;
        score("ID", v).Caption.clear();
        score("State", v).Lines.clear();
        score("State", v + 4).Lines.clear();
    }
    score.Visible = false;
}

}  // namespace tw::game
