// Reading a logged game's deal back from its Packets.
#include "records/deal_from_log.h"

#include <algorithm>
#include <bit>
#include <bitset>
#include <exception>

#include "cards/rules/deck.h"
#include "net/protocol/bidding_messages.h"
#include "net/protocol/deal_messages.h"
#include "net/protocol/play_messages.h"
#include "net/protocol/score_messages.h"
#include "platform/game_log_files.h"

namespace tw::records {

namespace {

// Card ids run 0..53, and CheckWhole expects each id exactly once across the three hands and the
// bottom.
constexpr int kDeckSize = 54;
constexpr std::size_t kHandSize = 17;

// 0..2 for a single seat's mask, else -1.
int SeatOfMask(std::uint8_t mask) {
    // Masks 1, 2 and 4 give seats 0, 1 and 2. Masks 0, 3 and 8 give -1.
    return mask != 0 && mask <= 4 && std::has_single_bit(mask) ? std::countr_zero(mask) : -1;
}

// State gathered across the Packets of one game. Played and Revealed hold raw wire cards per seat
// and are turned into cards only in RebuildOpponents, once the wild ids are known.
struct Reading {
    LoggedDeal Deal;
    std::vector<int> WildIds;
    int Landlord = -1;
    bool BottomKnown = false;
    bool FirstSeatKnown = false;
    bool SheetSeen = false;
    std::array<std::vector<std::uint32_t>, 3> Played;
    std::array<std::vector<std::uint32_t>, 3> Revealed;
};

// The card of that id as the deal hands it out: natural, or flagged wild.
// Nothing for an id outside the deck.
std::optional<rules::CardCode> DealtCard(std::uint32_t wire, const std::vector<int> &wildIds) {
    // A wild card keeps the natural card's id, rank and suit bit and differs only in the flag
    // passed to MakeCard.
    const int id = rules::CardIdOf(wire);
    if (id < 0 || id >= kDeckSize) {
        return std::nullopt;
    }
    const rules::CardCode natural = rules::NaturalCard(id);
    const bool wild = std::find(wildIds.begin(), wildIds.end(), id) != wildIds.end();
    return wild ? rules::MakeCard(id, 1, rules::RankOf(natural), rules::SuitBitOf(natural))
                : natural;
}

// For example, "record 7: ".
std::string At(std::size_t record) {
    return "record " + std::to_string(record) + ": ";
}

// Takes the deal Packet in; an error text when it cannot be used.
std::string ReadDeal(const protocol::Packet &packet, Reading &reading) {
    // Decode may throw. DealFromLog catches that and reports it against this record.
    const protocol::Deal deal = protocol::Deal::Decode(packet);
    reading.Deal.PlayerSeat = SeatOfMask(deal.SeatMask);
    if (reading.Deal.PlayerSeat < 0) {
        return "the deal names no single seat (mask " + std::to_string(deal.SeatMask) + ")";
    }
    // Wild ids must be below 52, distinct, and share the first id's id / 4. Ids 8 and 10 pass,
    // because both give 2; ids 8 and 12 fail.
    for (std::size_t k = 0; k < deal.WildCardCount; ++k) {
        const int id = rules::CardIdOf(deal.WildCards[k]);
        if (id < 0 || id >= 52 || (!reading.WildIds.empty() && id / 4 != reading.WildIds[0] / 4) ||
            std::find(reading.WildIds.begin(), reading.WildIds.end(), id) !=
                reading.WildIds.end()) {
            return "the deal's wild cards are not distinct cards of one rank";
        }
        reading.WildIds.push_back(id);
    }
    // Deal.WildCards lists the wild ids in the deal's order, each rebuilt through DealtCard from
    // the id shifted into the top byte of a wire value.
    for (const int id : reading.WildIds) {
        reading.Deal.WildCards.push_back(
            *DealtCard(static_cast<std::uint32_t>(id) << 24, reading.WildIds));
    }
    // With no wild ids the deal's WildCard is ignored and Deal.WildCard keeps its default.
    // Otherwise it must be one of the wild ids.
    if (!reading.WildIds.empty()) {
        const auto wildCard = DealtCard(deal.WildCard, reading.WildIds);
        if (!wildCard || !rules::IsWild(*wildCard)) {
            return "the deal's wild card is not one of its wild cards";
        }
        reading.Deal.WildCard = *wildCard;
    }
    // Only the player's own seat comes from the deal. The other two hands are rebuilt from the
    // score sheet.
    auto &hand = reading.Deal.Hands[static_cast<std::size_t>(reading.Deal.PlayerSeat)];
    for (const std::uint32_t wire : deal.Hand) {
        const auto card = DealtCard(wire, reading.WildIds);
        if (!card) {
            return "the dealt hand holds a card outside the deck";
        }
        hand.push_back(*card);
    }
    return {};
}

void ReadBottom(const std::array<protocol::WireCard, 3> &cards, int landlord, Reading &reading) {
    std::copy(cards.begin(), cards.end(), reading.Deal.Bottom.begin());
    reading.Landlord = landlord;
    reading.BottomKnown = true;
}

// Only the first Packet that names a single seat counts. Later prompts, and masks that name no
// single seat, change nothing.
void FirstAsked(int seat, Reading &reading) {
    if (!reading.FirstSeatKnown && seat >= 0) {
        reading.Deal.FirstSeat = seat;
        reading.FirstSeatKnown = true;
    }
}

// Takes in one Packet of the game after the deal.
void ReadAfterDeal(const protocol::Packet &packet, Reading &reading) {
    // Packet types not listed here are skipped.
    switch (packet[protocol::kMsgTypeAt]) {
        case protocol::kCallLandlord: {
            const protocol::CallStage stage = protocol::CallStage::Decode(packet);
            // Prompts of 0 and kEverybodyPassed are not taken as asking a seat.
            if (stage.Prompt != 0 && stage.Prompt != protocol::CallStage::kEverybodyPassed) {
                FirstAsked(SeatOfMask(stage.AskedSeatMask), reading);
            }
            // Each call overwrites the base score, so the last call in the log stands.
            if (stage.Action == protocol::CallStage::kCalled) {
                reading.Deal.BaseScore = stage.BaseScore;
            }
            // A later bottom message replaces an earlier one. A landlord mask that names no single
            // seat leaves -1, which DealFromLog rejects.
            if (stage.BottomCardMessage) {
                ReadBottom(stage.BottomCards, SeatOfMask(stage.ReportedSeatMask), reading);
            }
            break;
        }
        case protocol::kPointsBid: {
            const protocol::PointsBidding bidding = protocol::PointsBidding::Decode(packet);
            // Any points-bidding Packet, of whatever phase, marks the deal as points bidding.
            reading.Deal.PointsBidding = true;
            if (bidding.Phase == protocol::PointsBidding::kStarts) {
                FirstAsked(SeatOfMask(bidding.SeatMask), reading);
            } else if (bidding.Phase == protocol::PointsBidding::kLandlordKnown) {
                ReadBottom(bidding.BottomCards, SeatOfMask(bidding.SeatMask), reading);
            }
            break;
        }
        case protocol::kKick:
            reading.Deal.Kicks = true;
            break;
        case protocol::kPlayReport: {
            const protocol::PlayReport report = protocol::PlayReport::Decode(packet);
            // Only the low three bits are read, so mask 0x0C counts as seat 2. The count is capped
            // at the array's size.
            const int seat = SeatOfMask(report.ActingSeatMask & 7);
            if (seat >= 0) {
                auto &played = reading.Played[static_cast<std::size_t>(seat)];
                played.insert(played.end(), report.Cards.begin(),
                              report.Cards.begin() +
                                  std::min<std::size_t>(report.Count, report.Cards.size()));
            }
            break;
        }
        case protocol::kScoreSheet: {
            const protocol::ScoreSheet sheet = protocol::ScoreSheet::Decode(packet);
            // Seeing the sheet ends the loop in DealFromLog. Revealed is cleared first, so only
            // this sheet's two hands count.
            reading.SheetSeen = true;
            reading.Revealed = {};
            for (std::size_t h = 0; h < 2; ++h) {
                const int seat = SeatOfMask(sheet.RevealedSeatMasks[h]);
                if (seat >= 0) {
                    reading.Revealed[static_cast<std::size_t>(seat)] = sheet.RevealedCards[h];
                }
            }
            break;
        }
        default:
            break;
    }
}

// The two hands the sheet revealed, as dealt: what each seat still held and
// what it played, the landlord's without the bottom cards.
std::string RebuildOpponents(Reading &reading) {
    // Each opponent's dealt hand is what the sheet revealed plus everything that seat played. The
    // landlord's hand then loses the three bottom cards, matched by id alone so that a wild flag
    // does not stop the match: for example, 20 cards less 3 leaves 17.
    for (int seat = 0; seat < 3; ++seat) {
        if (seat == reading.Deal.PlayerSeat) {
            continue;
        }
        const auto s = static_cast<std::size_t>(seat);
        std::vector<rules::CardCode> hand;
        for (const auto *cards : {&reading.Revealed[s], &reading.Played[s]}) {
            for (const std::uint32_t wire : *cards) {
                const auto card = DealtCard(wire, reading.WildIds);
                if (!card) {
                    return "seat " + std::to_string(seat) + " holds a card outside the deck";
                }
                hand.push_back(*card);
            }
        }
        if (seat == reading.Landlord) {
            for (const rules::CardCode bottom : reading.Deal.Bottom) {
                const auto found = std::find_if(hand.begin(), hand.end(), [bottom](auto card) {
                    return rules::CardIdOf(card) == rules::CardIdOf(bottom);
                });
                if (found == hand.end()) {
                    return "the landlord's cards do not hold the bottom cards";
                }
                hand.erase(found);
            }
        }
        reading.Deal.Hands[s] = std::move(hand);
    }
    return {};
}

// 17, 17, 17 and 3 cards, each of the 54 once.
std::string CheckWhole(const LoggedDeal &deal) {
    // One bitset spans all three hands and the bottom, so a card in two places fails where it is
    // met the second time. An id outside 0..53 fails too. Each hand's size is checked before its
    // cards.
    std::bitset<kDeckSize> seen;
    auto take = [&seen](rules::CardCode card) {
        const int id = rules::CardIdOf(card);
        if (id < 0 || id >= kDeckSize || seen.test(static_cast<std::size_t>(id))) {
            return false;
        }
        seen.set(static_cast<std::size_t>(id));
        return true;
    };
    for (int seat = 0; seat < 3; ++seat) {
        const auto &hand = deal.Hands[static_cast<std::size_t>(seat)];
        if (hand.size() != kHandSize) {
            return "seat " + std::to_string(seat) + " comes to " + std::to_string(hand.size()) +
                   " cards, not 17";
        }
        if (!std::all_of(hand.begin(), hand.end(), take)) {
            return "a card is dealt twice";
        }
    }
    if (!std::all_of(deal.Bottom.begin(), deal.Bottom.end(), take)) {
        return "a bottom card is dealt twice or lies outside the deck";
    }
    return {};
}

}  // namespace

// Reads from the last deal Packet up to the first score sheet, using only received records. Any
// exception thrown while decoding is reported with the record being read when it was thrown. The
// damage note is added only to the messages about something the log lacks.
std::variant<LoggedDeal, std::string> DealFromLog(const GameLog &log) {
    const auto &records = log.Records;
    std::optional<std::size_t> dealAt;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i].Kind == RecordKind::Received &&
            records[i].Packet[protocol::kMsgTypeAt] == protocol::kDeal) {
            dealAt = i;  // a redeal replaces the cards dealt before it
        }
    }
    const std::string damage = log.Damage ? " (the log is damaged from record " +
                                                std::to_string(log.Damage->RecordNumber) + ": " +
                                                log.Damage->Reason + ")"
                                          : std::string();
    if (!dealAt) {
        return "the log holds no deal" + damage;
    }
    Reading reading;
    // Kept outside the try block so that the catch can name the record that failed.
    std::size_t at = *dealAt;
    try {
        if (std::string error = ReadDeal(records[at].Packet, reading); !error.empty()) {
            return At(at) + error;
        }
        // Stops right after the first score sheet that follows the deal.
        for (at = *dealAt + 1; at < records.size() && !reading.SheetSeen; ++at) {
            if (records[at].Kind == RecordKind::Received) {
                ReadAfterDeal(records[at].Packet, reading);
            }
        }
    } catch (const std::exception &failure) {
        return At(at) + failure.what();
    }
    // Checked in this order, so a log lacking several things reports the first-asked seat before
    // the landlord and the sheet.
    if (!reading.FirstSeatKnown) {
        return "the log does not show who was asked first for the landlord" + damage;
    }
    if (!reading.BottomKnown || reading.Landlord < 0) {
        return "the log does not show the landlord and the bottom cards" + damage;
    }
    if (!reading.SheetSeen) {
        return "the log ends before the score sheet" + damage;
    }
    // The rebuilt hands still pass through CheckWhole, which catches wrong sizes and cards that
    // appear twice.
    if (std::string error = RebuildOpponents(reading); !error.empty()) {
        return error;
    }
    if (std::string error = CheckWhole(reading.Deal); !error.empty()) {
        return "the logged cards make no whole deal: " + error;
    }
    return std::move(reading.Deal);
}

// Reads the file from disk. A file that cannot be read gives "cannot read " and the path, before
// any deal is looked for.
std::variant<LoggedDeal, std::string> DealFromLogFile(const std::string &path) {
    platform::DiskGameLogFiles files;
    const std::optional<GameLog> log = ReadGameLog(files, path);
    if (!log) {
        return "cannot read " + path;
    }
    return DealFromLog(*log);
}

}  // namespace tw::records
