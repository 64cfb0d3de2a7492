// The load generator's player: it follows the table from the packets alone,
// as a client does, and answers each prompt with the shared rules library.
#include "load_player.h"

#include <algorithm>
#include <span>

#include "cards/rules/compare.h"
#include "cards/rules/hint.h"
#include "cards/rules/play_message.h"
#include "cards/rules/recognise.h"
#include "net/protocol/bidding_messages.h"
#include "net/protocol/deal_messages.h"
#include "net/protocol/kick_messages.h"
#include "net/protocol/play_messages.h"
#include "net/protocol/score_messages.h"
#include "net/protocol/seat_messages.h"
#include "net/protocol/session_messages.h"

namespace tw::loadgen {

namespace proto = tw::protocol;
using rules::CardCode;
using rules::PlayKind;

namespace {

// How often the player calls, bids, or kicks when asked: often enough that
// most deals find a landlord and some games are doubled.
constexpr int kCallPercent = 45;
// While the highest bid is under 30, a player asked to bid raises it by 10 on half its turns and
// otherwise bids 0.
constexpr int kBidPercent = 50;
// Applies only to offers at or below kMaxKickLevel; a higher offer is always declined.
constexpr int kKickPercent = 20;

// Turns go to the seat two places on (0 -> 2 -> 1 -> 0).
int NextSeat(int seat) {
    // Used to find the bidder after the seat just reported.
    return (seat + 2) % 3;
}

}  // namespace

// Masks with no bit or several bits, such as 0 or 3, give -1, which every caller here treats as no
// seat.
int SeatOfMask(std::uint8_t mask) {
    switch (mask) {
        case 1:
            return 0;
        case 2:
            return 1;
        case 4:
            return 2;
        default:
            return -1;
    }
}

bool LoadPlayer::Chance(int percent) {
    // Draws 0..99 from the player's own stream; Chance(45) is true for the draws 0..44.
    return static_cast<int>(random_() % 100) < percent;
}

// Keeps ownGold_, sheet_ and gameNumber_, so the last sheet and game number can still be read
// after a lost connection.
void LoadPlayer::LeaveTable() {
    ownMask_ = 0;
    seatIds_ = {};
    hand_.clear();
    lastKind_ = PlayKind::None;
    lastRanks_.clear();
}

// Dispatches on the message-type byte. Types not listed give Event::None and no answer.
Reaction LoadPlayer::Receive(const proto::Packet &packet) {
    Reaction reaction;
    switch (packet[proto::kMsgTypeAt]) {
        case proto::kSeatTaken: {
            // Every seat message also carries the receiver's own mask. Only the message about its
            // own seat updates the gold and reports Seated.
            const proto::SeatTaken seat = proto::SeatTaken::Decode(packet, *codec_);
            const int index = SeatOfMask(seat.SeatMask);
            if (index < 0 || SeatOfMask(seat.OwnSeatMask) < 0) {
                throw proto::MalformedPacket("a seat message without a seat");
            }
            ownMask_ = seat.OwnSeatMask;
            seatIds_[static_cast<std::size_t>(index)] = seat.LoginId;
            if (seat.SeatMask == ownMask_) {
                ownGold_ = seat.Profile.Gold;
                reaction.What = Event::Seated;
            }
            break;
        }
        case proto::kSeatLeft: {
            const proto::SeatLeft left = proto::SeatLeft::Decode(packet);
            // Clears every seat holding that id, not just the first.
            for (std::string &id : seatIds_) {
                if (id == left.LoginId) {
                    id.clear();
                }
            }
            break;
        }
        case proto::kRemoved:
            reaction.What = Event::Removed;
            break;
        case proto::kDeal: {
            // A deal resets the play to beat and the bidding. wildRank_ stays 0 when the deal has
            // no wild cards.
            const proto::Deal deal = proto::Deal::Decode(packet);
            hand_.assign(deal.Hand.begin(), deal.Hand.end());
            wildCount_ = deal.WildCardCount;
            wildRank_ = wildCount_ > 0 ? rules::RankOf(deal.WildCard) : 0;
            lastKind_ = PlayKind::None;
            lastRanks_.clear();
            highestBid_ = 0;
            gameNumber_ = deal.Reserved;
            reaction.What = Event::Dealt;
            break;
        }
        case proto::kCallLandlord: {
            const proto::CallStage stage = proto::CallStage::Decode(packet);
            // After three passes no one is asked; the next deal belongs to the same game.
            if (stage.Prompt == proto::CallStage::kEverybodyPassed) {
                reaction.What = Event::Redeal;
                break;
            }
            // The bottom cards join the hand only when the report names this seat.
            if (stage.BottomCardMessage && stage.ReportedSeatMask == ownMask_) {
                hand_.insert(hand_.end(), stage.BottomCards.begin(), stage.BottomCards.end());
            }
            if (stage.Prompt != 0 && stage.AskedSeatMask == ownMask_) {
                reaction.Answer = proto::CallAnswer{ownMask_, Chance(kCallPercent)}.Encode();
            }
            break;
        }
        case proto::kPointsBid: {
            const proto::PointsBidding bidding = proto::PointsBidding::Decode(packet);
            // Starts names the seat asked. Reported names the bidder, so the turn passes on: after
            // seat 0 bids, NextSeat(0) = 2 is asked. For example, with a highest bid of 20 a raise
            // bids 30, while at 30 the player always bids 0.
            int asked = -1;
            if (bidding.Phase == proto::PointsBidding::kStarts) {
                asked = SeatOfMask(bidding.SeatMask);
            } else if (bidding.Phase == proto::PointsBidding::kReported) {
                highestBid_ = std::max<int>(highestBid_, bidding.Points);
                const int reported = SeatOfMask(bidding.SeatMask);
                asked = reported < 0 ? -1 : NextSeat(reported);
            } else if (bidding.Phase == proto::PointsBidding::kLandlordKnown &&
                       bidding.SeatMask == ownMask_) {
                hand_.insert(hand_.end(), bidding.BottomCards.begin(), bidding.BottomCards.end());
            }
            if (asked >= 0 && asked == SeatOfMask(ownMask_)) {
                std::uint8_t points = 0;
                if (highestBid_ < 30 && Chance(kBidPercent)) {
                    points = static_cast<std::uint8_t>(highestBid_ + 10);
                }
                reaction.Answer = proto::PointsBid{ownMask_, points}.Encode();
            }
            break;
        }
        case proto::kKick: {
            const proto::KickReport report = proto::KickReport::Decode(packet);
            if (report.OfferLevel > 0 && report.OfferSeatMask == ownMask_) {
                const bool kick = report.OfferLevel <= proto::kMaxKickLevel && Chance(kKickPercent);
                reaction.Answer =
                    proto::KickAnswer{ownMask_, kick ? proto::KickAnswerByte(report.OfferLevel)
                                                     : proto::kKickDeclined}
                        .Encode();
            }
            break;
        }
        case proto::kPlayReport: {
            const proto::PlayReport report = proto::PlayReport::Decode(packet);
            // A report with no cards is a pass and leaves the play to beat as it was.
            if (report.Count > 0) {
                lastKind_ = static_cast<PlayKind>(report.Kind);
                lastRanks_.clear();
                for (int k = 0; k < report.Count; ++k) {
                    const CardCode card = report.Cards[static_cast<std::size_t>(k)];
                    // A wild card shows the rank it stands for in its lowest byte.
                    lastRanks_.push_back(static_cast<std::int16_t>(
                        rules::IsWild(card) ? (card & 0xFF) >> 4 : rules::RankOf(card)));
                    if (report.ActingSeatMask == ownMask_) {
                        // Own cards are matched by CardIdOf, not by the whole code, and every held
                        // card with that id is removed.
                        std::erase_if(hand_, [&](CardCode held) {
                            return rules::CardIdOf(held) == rules::CardIdOf(card);
                        });
                    }
                }
            }
            // Checked after the cards, so a free lead wipes even the play this report just
            // recorded.
            if (report.FreeLead) {
                lastKind_ = PlayKind::None;
                lastRanks_.clear();
            }
            // Mask 0 asks nobody.
            if (report.NextSeatMask != 0 && report.NextSeatMask == ownMask_) {
                reaction.Answer = PlayAnswer();
            }
            break;
        }
        case proto::kScoreSheet: {
            const proto::ScoreSheet sheet = proto::ScoreSheet::Decode(packet);
            sheet_ = {};
            sheet_.GameNumber = sheet.Reserved;
            // OwnFinal stays 0 if no row carries this player's mask.
            for (std::size_t row = 0; row < 3; ++row) {
                sheet_.SeatMasks[row] = sheet.Rows[row].SeatMask;
                sheet_.Finals[row] = sheet.Rows[row].Final;
                if (sheet.Rows[row].SeatMask == ownMask_) {
                    sheet_.OwnFinal = sheet.Rows[row].Final;
                }
            }
            hand_.clear();
            reaction.What = Event::Sheet;
            reaction.Answer = proto::ReadyOrLeave{ownMask_, true}.Encode();
            break;
        }
        default:
            break;
    }
    return reaction;
}

// Takes the cards by value, so sorting leaves hand_ untouched. It walks the recogniser's readings
// in order and encodes the first one that has the wanted kind (any kind when wanted is None),
// beats the play on the table and gets its cards assigned. If none does, or the cards are empty,
// it returns nullopt.
std::optional<proto::Packet> LoadPlayer::PlayOf(std::vector<CardCode> cards,
                                                PlayKind wanted) const {
    if (cards.empty()) {
        return std::nullopt;
    }
    // Natural cards first, then wild cards, as the recogniser expects.
    std::stable_partition(cards.begin(), cards.end(),
                          [](CardCode card) { return !rules::IsWild(card); });
    rules::ReadingTable table;
    rules::RecognisePlay({lastKind_, wildCount_, wildRank_}, cards, table);
    for (int row = 0; row < table.count; ++row) {
        const rules::Reading &reading = table.rows[static_cast<std::size_t>(row)];
        const PlayKind kind = rules::KindOf(reading);
        if (wanted != PlayKind::None && kind != wanted) {
            continue;
        }
        // A reading's ranks start at kFirstRankEntry, one entry per card.
        const auto ranks = std::span(reading).subspan(rules::kFirstRankEntry, cards.size());
        if (!rules::IsLegalReading(ranks, kind, lastRanks_, lastKind_)) {
            continue;
        }
        const rules::PlayCards assigned = rules::AssignPlayCards(reading, cards);
        if (assigned.status != rules::PlayCardsStatus::Ok) {
            continue;
        }
        proto::PlayRequest request;
        request.SeatMask = ownMask_;
        request.Kind = static_cast<std::uint8_t>(assigned.kind);
        request.Count = static_cast<std::uint8_t>(assigned.count);
        request.WildCount = static_cast<std::uint8_t>(assigned.wildCount);
        // Only the first count ids and wildCount records are copied; the rest of the request stays
        // as default-built.
        std::copy_n(assigned.cardIds.begin(), assigned.count, request.CardIds.begin());
        std::copy_n(assigned.wildRecords.begin(), assigned.wildCount, request.WildRecords.begin());
        return request.Encode();
    }
    return std::nullopt;
}

// Following: the hint's first offer, or a pass. Leading: the lowest natural
// rank that is no bomb (a pair when it has two or three cards), else the
// whole hand when it is one play, else the lowest card.
proto::Packet LoadPlayer::PlayAnswer() {
    // When following, a hint that PlayOf rejects falls through to a pass, the same as having no
    // hint.
    if (lastKind_ != PlayKind::None) {
        rules::HintTable hints;
        rules::BuildHints(lastKind_, lastRanks_, hand_, wildRank_, hints);
        if (hints.count > 0) {
            const rules::Reading &candidate = hints.rows[0];
            const rules::HintPress press =
                rules::CardsRaisedByHint(candidate, static_cast<int>(lastRanks_.size()), hand_);
            std::vector<CardCode> cards;
            for (int k = 0; k < press.count; ++k) {
                cards.push_back(hand_[press.positions[static_cast<std::size_t>(k)]]);
            }
            if (auto play = PlayOf(cards, rules::KindOf(candidate))) {
                return *play;
            }
        }
        proto::PlayRequest pass;
        pass.SeatMask = ownMask_;
        pass.IsPass = true;
        return pass.Encode();
    }
    // Counts natural cards per rank, indexed by the rank itself; ranks outside
    // kLowestRank..kBigJokerRank are ignored.
    std::array<int, rules::kBigJokerRank + 1> naturals{};
    for (CardCode card : hand_) {
        const int rank = rules::RankOf(card);
        if (rules::IsNatural(card) && rank >= rules::kLowestRank && rank <= rules::kBigJokerRank) {
            ++naturals[static_cast<std::size_t>(rank)];
        }
    }
    for (int rank = rules::kLowestRank; rank <= rules::kBigJokerRank; ++rank) {
        const int have = naturals[static_cast<std::size_t>(rank)];
        // Four or more naturals of a rank are skipped as a bomb. For example, three 5s lead a pair
        // of 5s and one 6 leads a single.
        if (have == 0 || have >= 4) {
            continue;
        }
        std::vector<CardCode> lead;
        for (CardCode card : hand_) {
            if (static_cast<int>(lead.size()) < std::min(have, 2) && rules::IsNatural(card) &&
                rules::RankOf(card) == rank) {
                lead.push_back(card);
            }
        }
        if (auto play = PlayOf(lead, PlayKind::None)) {
            return *play;
        }
        // Only the lowest usable rank is tried; if its lead is refused, the whole hand comes next.
        break;
    }
    if (auto whole = PlayOf(hand_, PlayKind::None)) {
        return *whole;
    }
    std::vector<CardCode> lowest;
    // An empty hand leaves lowest empty, so PlayOf returns nullopt and the player passes.
    if (!hand_.empty()) {
        lowest.push_back(*std::min_element(hand_.begin(), hand_.end(), [](CardCode a, CardCode b) {
            return rules::HandSortKey(a, true) < rules::HandSortKey(b, true);
        }));
    }
    if (auto single = PlayOf(lowest, PlayKind::None)) {
        return *single;
    }
    // Nothing the rules read as a play: the server's check says why.
    proto::PlayRequest pass;
    pass.SeatMask = ownMask_;
    pass.IsPass = true;
    return pass.Encode();
}

}  // namespace tw::loadgen
