// The score sheet's lines from its message.
#include "game/sheet_lines.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "client/texts.h"

namespace tw::game {

namespace {

// Play kinds that the bomb list records.
constexpr int kSoftBomb = 10;
// These kind codes must match the kinds recorded in the odd positions of the bomb list.
constexpr int kHardBomb = 11;
constexpr int kRocket = 12;

constexpr int kLowestRank = 3;
constexpr int kHighestRank = 15;  // the 2

// The kick lines of a column: four of them, or none past level 2.
constexpr int kKickLines = 4;

constexpr std::size_t Seat(int viewPos) {
    return static_cast<std::size_t>(viewPos);
}

// "  3" .. "  9", " 10", "  J", "  Q", "  K", "  A", "  2"; empty outside 3..15.
std::string RankLabel(int rank) {
    static constexpr const char *kHigh[] = {" 10", "  J", "  Q", "  K", "  A", "  2"};
    if (rank < kLowestRank || rank > kHighestRank) {
        return {};
    }
    // Ranks 3 to 9 are a single digit after two spaces, so 7 gives "  7". Ranks 10 to 15 index
    // kHigh from 0, so 12 gives kHigh[2], "  Q".
    if (rank <= 9) {
        return std::string("  ") + static_cast<char>('0' + rank);
    }
    return kHigh[rank - 10];
}

// The line of one recorded bomb; empty for a kind or rank with no line.
std::string BombLine(int kind, int rank, bool wildGame) {
    // Soft and hard bombs need a rank label and give no line without one. A rocket has no rank. A
    // hard bomb in a game without wild cards uses the plain bomb text.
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
    // Bytes of the form 10xxxxxx continue a character and are not counted, so a three-byte UTF-8
    // character counts as one. PaddedRight pads by this count.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

void AddToColumns(SheetLines &lines, const std::string &line) {
    // Empty lines are dropped, so a bomb with no line adds nothing to any column.
    if (line.empty()) {
        return;
    }
    for (std::vector<std::string> &column : lines.Details) {
        column.push_back(line);
    }
}

void AddEmptyLines(SheetLines &lines) {
    for (std::vector<std::string> &column : lines.Details) {
        column.emplace_back();
    }
}

// The four kick lines of a column (none past level 2).
void AddKickLines(std::vector<std::string> &column, bool isLandlord, int level, int landlordLevel) {
    // Levels outside 0..2 add no lines. Level 0, or the landlord's column, gets four spacers,
    // which keeps the columns aligned line for line.
    if (level < 0 || level > 2) {
        return;
    }
    std::array<const char *, kKickLines> kicks{texts::kSheetSpacer, texts::kSheetSpacer,
                                               texts::kSheetSpacer, texts::kSheetSpacer};
    // Take a farmer at level 2 and a landlord at level 1: the farmer's lines are kick, kick back,
    // kick again, then a spacer.
    if (!isLandlord && level >= 1) {
        kicks[0] = texts::kSheetKick;
        kicks[1] = landlordLevel >= 1 ? texts::kSheetKickBack : texts::kSheetSpacer;
        if (level == 2) {
            kicks[2] = texts::kSheetKickAgain;
            kicks[3] = landlordLevel >= 2 ? texts::kSheetKickBackAgain : texts::kSheetSpacer;
        }
    }
    for (const char *line : kicks) {
        column.emplace_back(line);
    }
}

}  // namespace

// Sections are built in this order: base score, blank, role, bombs and sweep lines, blank, kick
// lines, blank, then totals. Each blank line goes into every column.
SheetLines BuildSheetLines(const protocol::ScoreSheet &sheet, const SheetFacts &facts) {
    SheetLines lines;
    lines.KickLevels = facts.KickLevels;
    lines.ScoreChanges = facts.ScoreChanges;
    // A Currency of 1 selects the gold unit and any other value selects gold bars, but the base
    // score line always uses the gold unit.
    lines.Unit = sheet.Currency == 1 ? texts::kGoldUnit : texts::kGoldBarUnit;

    AddToColumns(lines,
                 texts::kSheetBaseScore + std::to_string(facts.BaseScore) + texts::kGoldUnit);
    AddEmptyLines(lines);
    for (int i = 0; i < kSeats; ++i) {
        const bool isLandlord = facts.IsLandlord[Seat(i)];
        lines.Details[Seat(i)].emplace_back(isLandlord ? texts::kSheetLandlord
                                                       : texts::kSheetFarmer);
        if (isLandlord) {
            lines.Landlord = i;
        }
    }

    if (!facts.BombList.empty()) {
        // The list holds a count, then pairs of kind and rank, and the count is clamped to the
        // elements actually present. For example, {4, 11, 7, 12, 0} gives two lines: a hard bomb
        // of 7s and a rocket. With an odd count, the last element is left unread.
        const int bombElements =
            std::clamp<int>(facts.BombList[0], 0, static_cast<int>(facts.BombList.size()) - 1);
        for (int k = 1; k + 1 <= bombElements; k += 2) {
            AddToColumns(lines, BombLine(facts.BombList[Seat(k)], facts.BombList[Seat(k + 1)],
                                         facts.WildGame));
        }
    }
    if (sheet.LandlordSwept) {
        AddToColumns(lines, texts::kSheetLandlordSwept);
    }
    if (sheet.LandlordWasSwept) {
        AddToColumns(lines, texts::kSheetLandlordWasSwept);
    }
    AddEmptyLines(lines);

    // Rows replace the totals and kick levels copied from facts. A seat with no row keeps the
    // value from facts.
    for (const protocol::ScoreRow &row : sheet.Rows) {
        const std::size_t v = Seat(ViewPosOf(row.SeatMask, facts.OwnSeatMask));
        lines.ScoreChanges[v] = static_cast<double>(row.Total);
        lines.KickLevels[v] = row.KickState;
    }
    // Without a landlord column no kick was kicked back.
    const int landlordLevel = lines.Landlord < 0 ? 0 : lines.KickLevels[Seat(lines.Landlord)];
    for (int d = 0; d < kSeats; ++d) {
        AddKickLines(lines.Details[Seat(d)], d == lines.Landlord, lines.KickLevels[Seat(d)],
                     landlordLevel);
    }
    AddEmptyLines(lines);

    for (const protocol::ScoreRow &row : sheet.Rows) {
        const int v = ViewPosOf(row.SeatMask, facts.OwnSeatMask);
        const double change = lines.ScoreChanges[Seat(v)];
        const auto final = static_cast<double>(row.Final);
        std::vector<std::string> &details = lines.Details[Seat(v)];
        details.push_back(texts::kSheetTotal + AmountText(change) + lines.Unit);
        lines.Finals[Seat(v)].push_back(texts::kSheetFinal + AmountText(final) + lines.Unit);
        details.emplace_back();
        // The capped line appears when the final score differs in size from the total, is
        // negative, and belongs to a seat other than the last player. For example, a total of -120
        // with a final of -80 gives the line.
        if (std::fabs(final) != std::fabs(change) && final < 0 && v != facts.LastPlayer) {
            details.emplace_back(texts::kSheetCapped);
        }
        if (final > 0) {
            details.emplace_back(texts::kSheetTax);
        }
    }
    return lines;
}

std::string LevelName(int level) {
    if (level < 1 || level > protocol::kMaxLevel) {
        return {};
    }
    // For level 25 the numeral is digit 2, then ten, then digit 5. For level 12 it is ten, then
    // digit 2, with no leading digit.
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
    // The check -0.0 == 0 holds, so negative zero also gives "0", and so do NaN and both
    // infinities.
    if (amount == 0 || !std::isfinite(amount)) {
        return "0";  // no "-0"; an amount is never infinite
    }
    // Fixed notation with the fewest digits that still give the amount back:
    // 1e20 is "100000000000000000000", 0.5 is "0.5".
    std::array<char, 400> text{};
    // Any finite double in shortest fixed form fits in the 400 characters, the smallest subnormal
    // being the longest at a little over 320, so the conversion does not run out of room.
    const auto result =
        std::to_chars(text.data(), text.data() + text.size(), amount, std::chars_format::fixed);
    return std::string(text.data(), result.ptr);
}

std::string PaddedRight(std::string text, std::size_t width) {
    const std::size_t count = CharacterCount(text);
    // Width is counted in characters rather than bytes, and a text already at or past the width is
    // returned unchanged.
    if (count < width) {
        text.append(width - count, ' ');
    }
    return text;
}

}  // namespace tw::game
