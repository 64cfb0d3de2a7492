// The flow of one game and the referee of its plays.
#include "table_game.h"

#include <algorithm>

#include "cards/rules/play_claim.h"
#include "net/protocol/bidding_messages.h"
#include "net/protocol/deal_messages.h"
#include "net/protocol/kick_messages.h"
#include "net/protocol/play_messages.h"

namespace tw::server {

namespace proto = tw::protocol;
using rules::CardCode;
using rules::PlayKind;

namespace {

// Multipliers grow with bombs; clamp them long before any product overflows.
constexpr std::int64_t kMultiplierCeiling = std::int64_t{1} << 40;

// Calling this twice from a seat gives the third seat, so NextSeat(landlord) and
// NextSeat(NextSeat(landlord)) are the two farmers in turn order.
int NextSeat(int seat) {
    // Turns go to the seat two places on (0 -> 2 -> 1 -> 0), which every
    // client draws as the seat to its right.
    return (seat + 2) % 3;
}

// Why the referee refused a play, as the log says it.
std::string RefusalText(const rules::PlayClaim &claim, const rules::ClaimCheck &check) {
    using rules::ClaimStatus;
    // A negative position means the check names no single card. Otherwise it indexes the claim's
    // card ids, and the log shows that card's id.
    const std::string card =
        check.position >= 0
            ? "card id " + std::to_string(claim.cardIds[static_cast<std::size_t>(check.position)])
            : std::string("a card");
    // The check counts wild records from zero and the log counts from one, so wildRecord 0 reads
    // "wild record 1". The text is built even for statuses that never use it.
    const std::string record = "wild record " + std::to_string(check.wildRecord + 1);
    // Each refusal status maps to one phrase. Ok, or any value no case names, falls out of the
    // switch to the generic "refused".
    switch (check.status) {
        case ClaimStatus::Ok:
            break;
        case ClaimStatus::CardCount:
            return "a play of " + std::to_string(claim.count) + " cards";
        case ClaimStatus::WildRecordCount:
            return "a play with " + std::to_string(claim.wildCount) + " wild records";
        case ClaimStatus::UnknownKind:
            return "unknown kind " + std::to_string(rules::KindNumber(claim.kind));
        case ClaimStatus::CardNotInHand:
            return card + " is not in its hand";
        case ClaimStatus::CardTwice:
            return card + " played twice";
        case ClaimStatus::NaturalRank:
            return card + " is not read at its own rank";
        case ClaimStatus::WildRecordMissing:
            return "more wild cards than wild records";
        case ClaimStatus::WildRecordCard:
            return record + " does not match its card";
        case ClaimStatus::WildRecordRank:
            return record + " does not match its card's reading";
        case ClaimStatus::WildRecordExtra:
            return "wild records without wild cards";
        case ClaimStatus::NotAReading:
            return "the cards do not form a kind " + std::to_string(rules::KindNumber(claim.kind)) +
                   " play as read";
        case ClaimStatus::DoesNotBeat:
            return "the play does not beat the play on the table";
    }
    return "refused";
}

// Copies the bottom card by card into the wire array, converting each CardCode to a WireCard on
// assignment.
std::array<proto::WireCard, kBottomSize> WireBottom(
    const std::array<CardCode, kBottomSize> &cards) {
    std::array<proto::WireCard, kBottomSize> wire{};
    std::copy(cards.begin(), cards.end(), wire.begin());
    return wire;
}

}  // namespace

// Names the pending prompt for the log. The kick offer includes its level, and PromptKind::None
// falls through to "no prompt".
std::string PromptName(const Prompt &prompt) {
    switch (prompt.Kind) {
        case PromptKind::Call:
            return "call prompt";
        case PromptKind::Bid:
            return "bid prompt";
        case PromptKind::Kick:
            return "kick offer (level " + std::to_string(prompt.KickLevel) + ")";
        case PromptKind::Play:
            return "play turn";
        case PromptKind::None:
            break;
    }
    return "no prompt";
}

// Decodes the packet again with the decoder of the prompt's kind, only to name the move. A decode
// failure and PromptKind::None both read "malformed".
std::string MoveName(PromptKind kind, const proto::Packet &packet) {
    try {
        switch (kind) {
            case PromptKind::Call:
                return proto::CallAnswer::Decode(packet).Called ? "call" : "pass";
            case PromptKind::Bid: {
                const int points = proto::PointsBid::Decode(packet).Points;
                // A bid of 0 points is how a seat passes in the points stage, so it is logged as
                // "pass".
                return points == 0 ? "pass" : "bid " + std::to_string(points);
            }
            case PromptKind::Kick: {
                const proto::KickAnswer answer = proto::KickAnswer::Decode(packet);
                // Any answer other than the decline value is logged as a kick, whatever level it
                // carries.
                return answer.Answer == proto::kKickDeclined ? "decline" : "kick";
            }
            case PromptKind::Play: {
                const proto::PlayRequest request = proto::PlayRequest::Decode(packet);
                if (request.IsPass) {
                    return "pass";
                }
                return "play of " + std::to_string(request.Count) +
                       (request.Count == 1 ? " card" : " cards") + " (kind " +
                       std::to_string(request.Kind) + ")";
            }
            case PromptKind::None:
                break;
        }
    } catch (const proto::MalformedPacket &) {
        return "malformed";
    }
    return "malformed";
}

// A freshly built game is in Phase::Over with no prompt until Start deals.
TableGame::TableGame(GameRules rules, Send send, Log log)
    : rules_(rules), send_(std::move(send)), log_(std::move(log)) {}

// Every seat gets the same packet, in seat order 0, 1, 2.
void TableGame::Broadcast(const proto::Packet &packet) {
    for (int seat = 0; seat < 3; ++seat) {
        send_(seat, packet);
    }
}

// Records the prompt only; the matching broadcast is sent by the caller just before. The serial is
// pre-incremented, so each prompt, including every reset to None elsewhere, gets a serial
// different from the one before.
void TableGame::Ask(PromptKind kind, int seat, std::chrono::seconds time, int kickLevel) {
    prompt_ = {kind, seat, kickLevel, time, ++serial_};
}

// Start always begins from a clean state, whatever the previous game left behind.
void TableGame::Start(const DealtCards &dealt, const std::array<SeatAccount, 3> &accounts,
                      std::uint32_t gameNumber) {
    *this = TableGame(rules_, std::move(send_), std::move(log_));
    gameNumber_ = gameNumber;
    accounts_ = accounts;
    hands_ = dealt.Hands;
    bottom_ = dealt.Bottom;
    wildCount_ = static_cast<int>(dealt.WildCards.size());
    wildCards_ = dealt.WildCards;
    // Without wild cards the wild rank stays 0, and HandlePlay's bombs double instead of
    // quadrupling.
    wildRank_ = wildCount_ > 0 ? rules::RankOf(dealt.WildCard) : 0;

    for (int seat = 0; seat < 3; ++seat) {
        proto::Deal deal;
        // Each seat's Deal carries its own mask and only its own hand. The hand is cut to the
        // packet's capacity, and at most 4 wild cards are listed, although WildCardCount reports
        // the full count.
        deal.SeatMask = SeatMask(seat);
        deal.WildCard = dealt.WildCard;
        deal.Reserved = gameNumber;
        const auto &hand = hands_[static_cast<std::size_t>(seat)];
        std::copy_n(hand.begin(), std::min<std::size_t>(hand.size(), deal.Hand.size()),
                    deal.Hand.begin());
        deal.WildCardCount = static_cast<std::uint8_t>(wildCount_);
        std::copy_n(dealt.WildCards.begin(), std::min<std::size_t>(dealt.WildCards.size(), 4),
                    deal.WildCards.begin());
        send_(seat, deal.Encode());
    }
    // The modulo keeps the first seat among the three seats for any non-negative FirstSeat.
    const int first = dealt.FirstSeat % 3;
    if (rules_.Stage == LandlordStage::Call) {
        phase_ = Phase::Calling;
        proto::CallStage ask;
        ask.AskedSeatMask = SeatMask(first);
        ask.Prompt = proto::CallStage::kAsk;
        Broadcast(ask.Encode());
        Ask(PromptKind::Call, first, kCallPromptTime);
    } else {
        phase_ = Phase::Bidding;
        // The fields are the asked seat, a current bid of 0, the start flag and an empty bottom.
        Broadcast(
            proto::PointsBidding{SeatMask(first), 0, proto::PointsBidding::kStarts, {}}.Encode());
        Ask(PromptKind::Bid, first, kBidPromptTime);
    }
}

// In the call stage the base score is the configured one. In the points stage it is the winning
// bid, which stays 0 until someone bids.
std::int64_t TableGame::BaseScore() const {
    return rules_.Stage == LandlordStage::Call ? rules_.CallBaseScore : highestBid_;
}

// Logs the refusal and returns false, so every handler can end with return Reject(...) and leave
// the game untouched.
bool TableGame::Reject(int seat, const std::string &why) {
    log_("seat " + std::to_string(seat) + ": rejected: " + why);
    return false;
}

// The seat range, the turn and the seat byte are all checked before anything is decoded. A packet
// from the wrong seat therefore never reaches a decoder.
bool TableGame::Handle(int seat, const proto::Packet &packet) {
    if (seat < 0 || seat > 2) {
        return Reject(seat, "no such seat");
    }
    const int msgType = packet[proto::kMsgTypeAt];
    if (prompt_.Kind == PromptKind::None || prompt_.Seat != seat) {
        return Reject(seat, "MsgType " + std::to_string(msgType) + " out of turn");
    }
    if (packet[proto::kSeatAt] != SeatMask(seat)) {
        return Reject(seat,
                      "seat mask " + std::to_string(packet[proto::kSeatAt]) + " is not its own");
    }
    try {
        // The call and bid prompts both expect MsgType kCallLandlord; only the pending prompt
        // decides whether it is decoded as a call answer or as a points bid.
        switch (prompt_.Kind) {
            case PromptKind::Call:
                return msgType == proto::kCallLandlord ? HandleCall(seat, packet)
                                                       : Reject(seat, "expected a call answer");
            case PromptKind::Bid:
                return msgType == proto::kCallLandlord ? HandleBid(seat, packet)
                                                       : Reject(seat, "expected a bid");
            case PromptKind::Kick:
                return msgType == proto::kKick ? HandleKick(seat, packet)
                                               : Reject(seat, "expected a kick answer");
            case PromptKind::Play:
                return msgType == proto::kPlay ? HandlePlay(seat, packet)
                                               : Reject(seat, "expected a play or a pass");
            case PromptKind::None:
                break;
        }
    } catch (const proto::MalformedPacket &error) {
        return Reject(seat, std::string("malformed: ") + error.what());
    }
    return Reject(seat, "nothing asked");
}

// The first seat that calls becomes landlord at once. Its hand grows by the bottom before the
// bottom is broadcast, and then the kick chain starts.
bool TableGame::HandleCall(int seat, const proto::Packet &packet) {
    const proto::CallAnswer answer = proto::CallAnswer::Decode(packet);
    stageAnswers_.push_back(
        {bot::StageAnswer::Kind::Call, seat, answer.Called ? 1 : 0, answer.Called});
    if (answer.Called) {
        landlord_ = seat;
        proto::CallStage called;
        called.ReportedSeatMask = SeatMask(seat);
        called.Action = proto::CallStage::kCalled;
        // The base score is clamped to the range 0 to 0x7FFFFFFF so that it fits the unsigned
        // 32-bit field.
        called.BaseScore = static_cast<std::uint32_t>(
            std::clamp<std::int64_t>(rules_.CallBaseScore, 0, 0x7FFFFFFF));
        Broadcast(called.Encode());
        TakeBottom(seat);
        proto::CallStage bottom;
        bottom.ReportedSeatMask = SeatMask(seat);
        bottom.BottomCardMessage = true;
        bottom.BottomCards = WireBottom(bottom_);
        Broadcast(bottom.Encode());
        StartKicks();
        return true;
    }
    ++passes_;
    proto::CallStage report;
    report.ReportedSeatMask = SeatMask(seat);
    report.Action = proto::CallStage::kPassed;
    // After three passes nobody is landlord. Setting the prompt to None with a new serial makes
    // any armed time-out stale, and the owner sees Phase::Redeal.
    if (passes_ == 3) {
        report.Prompt = proto::CallStage::kEverybodyPassed;
        Broadcast(report.Encode());
        phase_ = Phase::Redeal;
        prompt_ = {PromptKind::None, -1, 0, {}, ++serial_};
        return true;
    }
    const int next = NextSeat(seat);
    report.AskedSeatMask = SeatMask(next);
    report.Prompt = proto::CallStage::kAsk;
    Broadcast(report.Encode());
    Ask(PromptKind::Call, next, kCallPromptTime);
    return true;
}

// A bid must top the highest so far, while 0 (a pass) is always allowed. For example, after a bid
// of 20, a bid of 20 is refused and a bid of 25 is taken.
bool TableGame::HandleBid(int seat, const proto::Packet &packet) {
    const proto::PointsBid bid = proto::PointsBid::Decode(packet);
    if (bid.Points != 0 && bid.Points <= highestBid_) {
        return Reject(seat, "a bid of " + std::to_string(bid.Points) + " does not top " +
                                std::to_string(highestBid_));
    }
    stageAnswers_.push_back({bot::StageAnswer::Kind::Bid, seat, bid.Points, bid.Points != 0});
    // This counts every accepted answer, bids included. For example, seat 0 bids 10, seat 2 passes
    // and seat 1 bids 20; that is the third answer, so seat 1 becomes landlord at 20.
    ++passes_;
    if (bid.Points != 0) {
        highestBid_ = bid.Points;
        highestBidder_ = seat;
    }
    // A bid of 30 ends the bidding at once, with no further answers asked.
    if (bid.Points == 30 || passes_ == 3) {
        if (highestBidder_ < 0) {
            // Nobody bid: the call stage's "everybody passed" clears every
            // client's table before the next deal.
            proto::CallStage redeal;
            redeal.Prompt = proto::CallStage::kEverybodyPassed;
            Broadcast(redeal.Encode());
            phase_ = Phase::Redeal;
            prompt_ = {PromptKind::None, -1, 0, {}, ++serial_};
            return true;
        }
        // The last bid is not reported on its own: a report names the next
        // bidder, whose client would offer its bid buttons. The landlord
        // message carries the winning bid instead.
        landlord_ = highestBidder_;
        TakeBottom(landlord_);
        Broadcast(proto::PointsBidding{SeatMask(landlord_), static_cast<std::uint8_t>(highestBid_),
                                       proto::PointsBidding::kLandlordKnown, WireBottom(bottom_)}
                      .Encode());
        StartKicks();
        return true;
    }
    Broadcast(proto::PointsBidding{SeatMask(seat), bid.Points, proto::PointsBidding::kReported, {}}
                  .Encode());
    Ask(PromptKind::Bid, NextSeat(seat), kBidPromptTime);
    return true;
}

// Appends the bottom to the landlord's hand. bottom_ itself is kept, so Bottom() and the landlord
// messages can still show it.
void TableGame::TakeBottom(int landlord) {
    auto &hand = hands_[static_cast<std::size_t>(landlord)];
    hand.insert(hand.end(), bottom_.begin(), bottom_.end());
}

// Round 1 offers a level-1 kick to both farmers, starting with the seat after the landlord. Each
// answer removes the front of the queue.
void TableGame::StartKicks() {
    if (!rules_.Kicks) {
        StartPlay();
        return;
    }
    phase_ = Phase::Kicking;
    kickRound_ = 1;
    kickQueue_ = {NextSeat(landlord_), NextSeat(NextSeat(landlord_))};
    proto::KickReport offer;
    offer.OfferSeatMask = SeatMask(kickQueue_.front());
    offer.OfferLevel = 1;
    Broadcast(offer.Encode());
    Ask(PromptKind::Kick, kickQueue_.front(), kKickPromptTime, 1);
}

bool TableGame::HandleKick(int seat, const proto::Packet &packet) {
    const proto::KickAnswer answer = proto::KickAnswer::Decode(packet);
    // A decline passes whatever level it implies. A kick must match the offered level, which is
    // the round number.
    const int level = proto::KickLevelOfAnswer(answer.Answer);
    if (answer.Answer != proto::kKickDeclined && level != prompt_.KickLevel) {
        return Reject(seat, "a kick of level " + std::to_string(level) + " when " +
                                std::to_string(prompt_.KickLevel) + " was offered");
    }
    // The stage answer records the offered level and whether this seat kicked. kicks_ counts each
    // seat's kicks across rounds.
    stageAnswers_.push_back({bot::StageAnswer::Kind::Kick, seat, prompt_.KickLevel, level != 0});
    if (level != 0) {
        ++kicks_[static_cast<std::size_t>(seat)];
    }
    kickQueue_.erase(kickQueue_.begin());
    NextKickOffer(seat, answer.Answer);
    return true;
}

void TableGame::NextKickOffer(int reportedSeat, std::uint8_t answer) {
    const std::array<int, 2> farmers = {NextSeat(landlord_), NextSeat(NextSeat(landlord_))};
    const auto kicked = [&](int seat, int atLeast) {
        return kicks_[static_cast<std::size_t>(seat)] >= atLeast;
    };
    // New rounds are opened only when every offer of the current round is answered. Round 2 offers
    // the landlord a kick if any farmer kicked. Round 3 goes to the farmers who kicked, if the
    // landlord kicked. Round 4 goes to the landlord if a farmer kicked twice. For example, farmer
    // A kicks and B declines, so the landlord gets level 2. If the landlord kicks, A gets level 3,
    // and if A kicks, the landlord gets level 4.
    while (kickQueue_.empty() && kickRound_ < 4) {
        ++kickRound_;
        if (kickRound_ == 2 && (kicked(farmers[0], 1) || kicked(farmers[1], 1))) {
            kickQueue_ = {landlord_};
        } else if (kickRound_ == 3 && kicked(landlord_, 1)) {
            for (int farmer : farmers) {
                if (kicked(farmer, 1)) {
                    kickQueue_.push_back(farmer);
                }
            }
        } else if (kickRound_ == 4 && (kicked(farmers[0], 2) || kicked(farmers[1], 2))) {
            kickQueue_ = {landlord_};
        } else {
            kickRound_ = 4;  // a round without an offer ends the chain
        }
    }
    // One report both echoes the answer just given and, when there is one, announces the next
    // offer.
    proto::KickReport report;
    report.ReportedSeatMask = SeatMask(reportedSeat);
    report.Answer = answer;
    // When no offer is left, the echo goes out alone and StartPlay then broadcasts the landlord's
    // free lead.
    if (kickQueue_.empty()) {
        Broadcast(report.Encode());
        StartPlay();
        return;
    }
    report.OfferSeatMask = SeatMask(kickQueue_.front());
    report.OfferLevel = static_cast<std::uint8_t>(kickRound_);
    Broadcast(report.Encode());
    Ask(PromptKind::Kick, kickQueue_.front(), kKickPromptTime, kickRound_);
}

// The landlord leads freely. lastPlayer_ is set to the landlord so that the two-pass rule in
// HandlePlay has a seat to return to.
void TableGame::StartPlay() {
    phase_ = Phase::Playing;
    current_ = landlord_;
    lastPlayer_ = landlord_;
    lastKind_ = PlayKind::None;
    proto::PlayReport lead;
    lead.ActingSeatMask = SeatMask(landlord_);
    lead.NextSeatMask = SeatMask(landlord_);
    lead.FreeLead = true;
    Broadcast(lead.Encode());
    Ask(PromptKind::Play, landlord_, rules_.TurnTime);
}

bool TableGame::HandlePlay(int seat, const proto::Packet &packet) {
    const proto::PlayRequest request = proto::PlayRequest::Decode(packet);
    const std::uint8_t mask = SeatMask(seat);
    // A pass is refused on a free lead. It is recorded as a turn with no move and adds nothing to
    // playsMade_.
    if (request.IsPass) {
        if (IsFreeLead()) {
            return Reject(seat, "a pass on a free lead");
        }
        turns_.push_back({seat, {}});
        const int next = NextSeat(seat);
        // When the turn comes back to the last player, both others have passed. The table is
        // cleared, so the last player leads freely. For example, seat 0 plays, seat 2 passes and
        // seat 1 passes; the next seat is 0, and 0 is lastPlayer_.
        const bool freeLead = next == lastPlayer_;
        if (freeLead) {
            lastKind_ = PlayKind::None;
            lastRanks_.clear();
        }
        proto::PlayReport report;
        report.ActingSeatMask = mask;
        report.NextSeatMask = SeatMask(next);
        report.FreeLead = freeLead;
        Broadcast(report.Encode());
        current_ = next;
        Ask(PromptKind::Play, next, rules_.TurnTime);
        return true;
    }

    auto &hand = hands_[static_cast<std::size_t>(seat)];
    // The wire kind byte is cast as it stands; an unknown value comes back from the check as
    // UnknownKind.
    const auto kind = static_cast<PlayKind>(request.Kind);
    const rules::PlayClaim claim = rules::ClaimFromWire(
        kind, std::span<const std::uint8_t>(request.CardIds.data(), request.Count),
        std::span<const rules::WildRecord>(request.WildRecords.data(), request.WildCount), hand);
    // The check judges the claim against this seat's hand, the play on the table and the deal's
    // wild count and rank. The hand is not touched until the claim passes.
    const rules::ClaimCheck check =
        rules::CheckPlayClaim(claim, {hand, lastKind_, lastRanks_, wildCount_, wildRank_});
    if (!check.Ok()) {
        return Reject(seat, RefusalText(claim, check));
    }

    // Accepted: the cards leave the hand, and the report shows each wild card with its reading
    // and suit in the lowest byte.
    std::array<proto::WireCard, proto::kMaxPlayCards> shown{};
    std::size_t wildUsed = 0;
    bot::Turn turn{seat, {kind, {}, {}}};
    // Each claimed card id is found in the hand and removed, so the hand shrinks by Count cards.
    // played_ and the bots' turn keep the real card code.
    for (std::size_t p = 0; p < static_cast<std::size_t>(claim.count); ++p) {
        const auto found = std::find_if(hand.begin(), hand.end(), [&](CardCode card) {
            return rules::CardIdOf(card) == claim.cardIds[p];
        });
        CardCode card = *found;
        played_.push_back(card);
        turn.Move.Cards.push_back(card);
        turn.Move.Ranks.push_back(claim.ranks[p]);
        hand.erase(found);
        if (rules::IsWild(card)) {
            // Only the shown copy changes. A wild card's lowest byte is replaced by the first byte
            // of its wild record, with the records taken in the order the wild cards appear.
            card = (card & ~CardCode{0xFF}) | claim.wildRecords[wildUsed++][0];
        }
        shown[p] = card;
    }
    turns_.push_back(std::move(turn));
    ++playsMade_[static_cast<std::size_t>(seat)];
    // A soft bomb doubles the multiplier. A hard bomb or a rocket quadruples it in a deal with
    // wild cards and doubles it otherwise. For example, three hard bombs with wilds give 1, 4, 16,
    // 64.
    if (kind == PlayKind::SoftBomb) {
        multiplier_ *= 2;
    } else if (kind == PlayKind::HardBomb || kind == PlayKind::Rocket) {
        multiplier_ *= wildCount_ > 0 ? 4 : 2;
    }
    // The ceiling of 2^40 leaves room for Finish's two further doublings and for the scoring
    // products.
    multiplier_ = std::min(multiplier_, kMultiplierCeiling);
    lastKind_ = kind;
    // Only the first Count ranks are copied; the claim's rank array may be longer.
    lastRanks_.assign(claim.ranks.begin(), claim.ranks.begin() + claim.count);
    lastPlayer_ = seat;

    proto::PlayReport report;
    report.ActingSeatMask = mask;
    report.Kind = request.Kind;
    report.Count = request.Count;
    report.Cards = shown;
    if (hand.empty()) {
        // Nobody acts after the last card: 0 names no seat, so no client
        // opens a turn that the score sheet would leave hanging.
        report.NextSeatMask = 0;
        Broadcast(report.Encode());
        Finish(seat);
        return true;
    }
    const int next = NextSeat(seat);
    report.NextSeatMask = SeatMask(next);
    Broadcast(report.Encode());
    current_ = next;
    Ask(PromptKind::Play, next, rules_.TurnTime);
    return true;
}

// Clears the prompt with a new serial so no time-out can act after the last card, then scores and
// sends each seat a sheet.
void TableGame::Finish(int winner) {
    phase_ = Phase::Over;
    prompt_ = {PromptKind::None, -1, 0, {}, ++serial_};
    GameOutcome outcome;
    outcome.Landlord = landlord_;
    outcome.Winner = winner;
    const bool landlordWon = winner == landlord_;
    const int farmerA = NextSeat(landlord_);
    const int farmerB = NextSeat(farmerA);
    // Plays counted here exclude passes. A landlord sweep means neither farmer played a single
    // card. The landlord is swept when a farmer wins after the landlord's only play, its opening
    // lead.
    outcome.LandlordSwept = landlordWon && playsMade_[static_cast<std::size_t>(farmerA)] == 0 &&
                            playsMade_[static_cast<std::size_t>(farmerB)] == 0;
    outcome.LandlordWasSwept = !landlordWon && playsMade_[static_cast<std::size_t>(landlord_)] == 1;

    ScoreInput &input = outcome.Input;
    input.Landlord = landlord_;
    input.LandlordWon = landlordWon;
    input.BaseScore = BaseScore();
    // Each sweep doubles the multiplier; for example, a multiplier of 4 with a landlord sweep
    // scores at 8.
    input.Multiplier =
        multiplier_ * (outcome.LandlordSwept ? 2 : 1) * (outcome.LandlordWasSwept ? 2 : 1);
    input.KickState = kicks_;
    for (std::size_t seat = 0; seat < 3; ++seat) {
        // Gold and points come from the accounts given to Start and reflect the players before
        // this game.
        input.Gold[seat] = accounts_[seat].Gold;
        input.Points[seat] = accounts_[seat].Points;
    }
    outcome.Score = ScoreGame(input);
    outcome_ = outcome;

    for (int receiver = 0; receiver < 3; ++receiver) {
        proto::ScoreSheet sheet;
        sheet.Reserved = gameNumber_;
        sheet.Currency = 1;
        // Each client is shown the two hands it could not see.
        for (std::size_t h = 0; h < 2; ++h) {
            // Receiver 0 is shown seats 1 and 2, receiver 1 seats 2 and 0, and receiver 2 seats 0
            // and 1. These are the hands as left at the end, so the winner's is empty.
            const int other = (receiver + 1 + static_cast<int>(h)) % 3;
            sheet.RevealedSeatMasks[h] = SeatMask(other);
            const auto &hand = hands_[static_cast<std::size_t>(other)];
            sheet.RevealedCards[h].assign(hand.begin(), hand.end());
        }
        sheet.LandlordSwept = outcome.LandlordSwept;
        sheet.LandlordWasSwept = outcome.LandlordWasSwept;
        // Every receiver gets the same three score rows, one per seat in seat order.
        for (std::size_t i = 0; i < 3; ++i) {
            proto::ScoreRow &row = sheet.Rows[i];
            row.SeatMask = SeatMask(static_cast<int>(i));
            row.Total = outcome.Score.Total[i];
            row.Final = outcome.Score.Final[i];
            row.Level = static_cast<std::uint8_t>(outcome.Score.Level[i]);
            row.KickState = static_cast<std::uint8_t>(kicks_[i]);
        }
        send_(receiver, sheet.Encode());
    }
}

// Only builds the packet, changing no state. The call, bid and kick prompts get a pass, a zero bid
// or a decline.
proto::Packet TableGame::DefaultMove(int seat) const {
    const std::uint8_t mask = SeatMask(seat);
    switch (prompt_.Kind) {
        case PromptKind::Call:
            return proto::CallAnswer{mask, false}.Encode();
        case PromptKind::Bid:
            return proto::PointsBid{mask, 0}.Encode();
        case PromptKind::Kick:
            return proto::KickAnswer{mask, proto::kKickDeclined}.Encode();
        case PromptKind::Play:
        case PromptKind::None:
            break;
    }
    proto::PlayRequest request;
    request.SeatMask = mask;
    const auto &hand = hands_[static_cast<std::size_t>(seat)];
    // Off a free lead the default is a pass. The empty-hand test also keeps min_element from
    // dereferencing an empty range.
    if (!IsFreeLead() || hand.empty()) {
        request.IsPass = true;
        return request.Encode();
    }
    // The lowest card, natural before wild, as the client's own time-out plays it.
    const CardCode card = *std::min_element(hand.begin(), hand.end(), [](CardCode a, CardCode b) {
        return rules::HandSortKey(a, true) < rules::HandSortKey(b, true);
    });
    request.Kind = static_cast<std::uint8_t>(PlayKind::Single);
    request.Count = 1;
    request.CardIds[0] = static_cast<std::uint8_t>(rules::CardIdOf(card));
    if (rules::IsWild(card)) {
        request.WildCount = 1;
        // A wild card led this way is read at its own rank. The record's first byte is its rank
        // times 16 plus the low four bits of its suit bit; for example, rank 3 with suit bit 0x02
        // gives 0x32. HandlePlay then writes that byte into the shown card.
        request.WildRecords[0] = {
            static_cast<std::uint8_t>(rules::RankOf(card) * 16 + (rules::SuitBitOf(card) & 0x0F)),
            static_cast<std::uint8_t>(rules::RankOf(card)),
            static_cast<std::uint8_t>(rules::WildFlagOf(card)),
            static_cast<std::uint8_t>(rules::CardIdOf(card))};
    }
    return request.Encode();
}

}  // namespace tw::server
