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
#include "cards/game_records.h"
#include "cards/hand_display.h"
#include "cards/play_display.h"
#include "cards/play_submission.h"
#include "cards/rules/arrange.h"
#include "cards/rules/card.h"
#include "client/client.h"
#include "client/texts.h"
#include "game/clocks.h"
#include "game/prompts.h"
#include "game/reset.h"
#include "net/seats.h"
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

// Play kinds that the bomb list records.
constexpr int kSoftBomb = 10;
constexpr int kHardBomb = 11;
constexpr int kRocket = 12;

constexpr int kLowestRank = 3;
constexpr int kHighestRank = 15;  // the 2

// The fixed widths of the records window's lines, in characters.
constexpr std::size_t kGradeWidth = 13;
constexpr std::size_t kGameNumberWidth = 12;

// The kick lines of a column: four of them, or none past level 2.
constexpr int kKickLines = 4;

// Table positions 0..2 of the own seat's view.
constexpr std::size_t Seat(int viewPos) {
    return static_cast<std::size_t>(viewPos);
}

// "  3" .. "  9", " 10", "  J", "  Q", "  K", "  A", "  2"; empty outside 3..15.
std::string RankLabel(int rank) {
    static constexpr const char *kHigh[] = {" 10", "  J", "  Q", "  K", "  A", "  2"};
    if (rank < kLowestRank || rank > kHighestRank) {
        return {};
    }
    if (rank <= 9) {
        return std::string("  ") + static_cast<char>('0' + rank);
    }
    return kHigh[rank - 10];
}

// The line of one recorded bomb; empty for a kind or rank with no line.
std::string BombLine(int kind, int rank, bool wildGame) {
    switch (kind) {
        case kSoftBomb: {
            const std::string label = RankLabel(rank);
            return label.empty() ? label : label + texts::kSheetSoftBomb;
        }
        case kHardBomb: {
            const std::string label = RankLabel(rank);
            if (label.empty()) {
                return label;
            }
            return label + (wildGame ? texts::kSheetHardBomb : texts::kSheetPlainBomb);
        }
        case kRocket:
            return wildGame ? texts::kSheetWildRocket : texts::kSheetRocket;
        default:
            return {};
    }
}

// Characters of a UTF-8 text (bytes that do not continue a character).
std::size_t CharacterCount(const std::string &text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string PaddedRight(std::string text, std::size_t width) {
    const std::size_t count = CharacterCount(text);
    if (count < width) {
        text.append(width - count, ' ');
    }
    return text;
}

template <typename Number>
void SaturatingIncrement(Number &value) {
    if (value < std::numeric_limits<Number>::max()) {
        ++value;
    }
}

void AddToColumns(platform::Form &score, const std::string &line) {
    if (line.empty()) {
        return;
    }
    for (int i = 0; i < kSeats; ++i) {
        score("State", i).Lines.push_back(line);
    }
}

void AddEmptyLines(platform::Form &score) {
    for (int i = 0; i < kSeats; ++i) {
        score("State", i).Lines.emplace_back();
    }
}

// Shows the remaining cards of an opponent face up in the row of its played
// cards' pictures, sorted by rank with the wild cards apart. Only the slots
// below 20 take cards, and never more cards than the packet carries.
void RevealHand(Client &client, int viewPos, const std::vector<protocol::WireCard> &cards) {
    GameState &game = client.game;
    HandRecord &hand = game.Hands[Seat(viewPos)];
    const int base = std::clamp<int>(game.ShownCardBase[Seat(viewPos - 1)], 0, kMaxCards);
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

// The four kick lines of column d (none past level 2).
void AddKickLines(platform::Element &column, bool isLandlord, int level, int landlordLevel) {
    if (level < 0 || level > 2) {
        return;
    }
    std::array<const char *, kKickLines> lines{texts::kSheetSpacer, texts::kSheetSpacer,
                                               texts::kSheetSpacer, texts::kSheetSpacer};
    if (!isLandlord && level >= 1) {
        lines[0] = texts::kSheetKick;
        lines[1] = landlordLevel >= 1 ? texts::kSheetKickBack : texts::kSheetSpacer;
        if (level == 2) {
            lines[2] = texts::kSheetKickAgain;
            lines[3] = landlordLevel >= 2 ? texts::kSheetKickBackAgain : texts::kSheetSpacer;
        }
    }
    for (const char *line : lines) {
        column.Lines.emplace_back(line);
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
        score.Left = main.Left + (main.Width - score.Width) / 2;
        score.Top = main.Top + (main.Height - score.Height) / 2;
    }
    table::LoadTablePicture(score("Image1"), client.table.Pictures.DialogButtonIds, kClosePicture);
    score.Visible = true;
}

std::string LevelName(int level) {
    if (level < 1 || level > protocol::kMaxLevel) {
        return {};
    }
    const int tens = level / 10;
    const int ones = level % 10;
    std::string numeral;
    if (tens > 1) {
        numeral += texts::kNumeralDigits[tens];
    }
    if (tens > 0) {
        numeral += texts::kNumeralTen;
    }
    numeral += texts::kNumeralDigits[ones];
    return texts::kLevelBefore + numeral + texts::kLevelAfter;
}

std::string AmountText(double amount) {
    if (amount == 0 || !std::isfinite(amount)) {
        return "0";  // no "-0"; an amount is never infinite
    }
    // Fixed notation with the fewest digits that still give the amount back:
    // 1e20 is "100000000000000000000", 0.5 is "0.5".
    std::array<char, 400> text{};
    const auto result =
        std::to_chars(text.data(), text.data() + text.size(), amount, std::chars_format::fixed);
    return std::string(text.data(), result.ptr);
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
    for (int i = 0; i < kSeats; ++i) {
        score("State", i).Lines.clear();
        score("State", i + 4).Lines.clear();
    }
    for (int i = 0; i < 2; ++i) {
        main("shanImage", i).Visible = false;
    }
    for (int i = 0; i < protocol::kBottomCards; ++i) {
        main("imgDipai", i).Visible = false;
    }

    const std::uint8_t own = game.Hands[0].SeatBit;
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

    const std::string baseLine =
        texts::kSheetBaseScore + std::to_string(game.BaseScore) + texts::kGoldUnit;
    AddToColumns(score, baseLine);
    AddEmptyLines(score);
    int landlord = -1;
    for (int i = 0; i < kSeats; ++i) {
        const bool isLandlord = game.Hands[Seat(i)].IsLandlord;
        score("State", i)
            .Lines.emplace_back(isLandlord ? texts::kSheetLandlord : texts::kSheetFarmer);
        score("ID", i).ForeColor = isLandlord ? kLandlordInk : kFarmerInk;
        if (isLandlord) {
            landlord = i;
        }
    }

    const bool wildGame = game.WildCardCount > 0;
    const int bombElements =
        std::clamp<int>(game.BombList[0], 0, static_cast<int>(game.BombList.size()) - 1);
    for (int k = 1; k + 1 <= bombElements; k += 2) {
        AddToColumns(score, BombLine(game.BombList[Seat(k)], game.BombList[Seat(k + 1)], wildGame));
    }

    if (sheet.LandlordSwept) {
        AddToColumns(score, texts::kSheetLandlordSwept);
        // The closing voice of the seat that played last, once.
        if (game.LastPlayer >= 0 && game.LastPlayer < kSeats) {
            const net::PlayerInfo &player = client.net.Players[Seat(game.LastPlayer)];
            sound::PlayGameEndSounds(
                client, {player.VoiceCode1, player.VoiceCode2, player.Gender, player.VoiceByte});
        }
    }
    if (sheet.LandlordWasSwept) {
        AddToColumns(score, texts::kSheetLandlordWasSwept);
    }
    AddEmptyLines(score);

    for (const protocol::ScoreRow &row : sheet.Rows) {
        HandRecord &hand = game.Hands[Seat(ViewPosOf(row.SeatMask, own))];
        hand.ScoreChange = static_cast<double>(row.Total);
        hand.KickLevel = row.KickState;
    }
    // Without a landlord column no kick was kicked back.
    const int landlordLevel = landlord < 0 ? 0 : game.Hands[Seat(landlord)].KickLevel;
    for (int d = 0; d < kSeats; ++d) {
        AddKickLines(score("State", d), d == landlord, game.Hands[Seat(d)].KickLevel,
                     landlordLevel);
    }
    AddEmptyLines(score);

    const std::string unit = sheet.Currency == 1 ? texts::kGoldUnit : texts::kGoldBarUnit;
    for (std::size_t i = 0; i < sheet.Rows.size(); ++i) {
        const protocol::ScoreRow &row = sheet.Rows[i];
        const int v = ViewPosOf(row.SeatMask, own);
        const double change = game.Hands[Seat(v)].ScoreChange;
        const auto final = static_cast<double>(row.Final);
        game.FinalScores[Seat(v)] = final;

        net::PlayerInfo &player = client.net.Players[Seat(v)];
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

        platform::Element &details = score("State", v);
        details.Lines.push_back(texts::kSheetTotal + AmountText(change) + unit);
        score("State", v + 4).Lines.push_back(texts::kSheetFinal + AmountText(final) + unit);
        game.RunTotals[Seat(v)] += final;
        client.forms.Hero("sunScore", v).Caption = AmountText(game.RunTotals[Seat(v)]) + unit;
        client.forms.Hero("Grade", v)
            .Lines.push_back(PaddedRight(AmountText(final) + unit, kGradeWidth));
        details.Lines.emplace_back();
        if (std::fabs(final) != std::fabs(change) && final < 0 && v != game.LastPlayer) {
            details.Lines.emplace_back(texts::kSheetCapped);
        }
        if (final > 0) {
            details.Lines.emplace_back(texts::kSheetTax);
        }
        const std::string level = LevelName(row.Level);
        if (!level.empty()) {
            platform::Element &label = main("Level", v);
            label.Caption = level;
            main.BringToFront(label);
        }
    }

    SaturatingIncrement(game.GamesPlayed);
    client.forms.Hero("Num").Lines.push_back(
        PaddedRight(std::to_string(game.GamesPlayed), kGameNumberWidth));
    for (int i = 0; i < kSeats; ++i) {
        main("Cash", i).Caption = AmountText(client.net.Players[Seat(i)].Gold) + unit;
    }
    if (main.State != platform::WindowState::Minimised) {
        ShowScoreWindow(client);
    }
    cards::WriteGameRecord(client, game.GamesPlayed);

    StartNextGameWait(client);
    sound::PlayEffect(client, game.FinalScores[0] > 0 ? sound::kWinEffect : sound::kLoseEffect);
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
    // Locked before anything is sent, so that the button says ready once.
    SetContinueLocked(client, true);
    if (!game.TableReset) {
        ResetTable(client);
        ResetGame(client, true);
        game.TableReset = true;
    }
    net::SendReady(client);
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

}  // namespace tw::game
