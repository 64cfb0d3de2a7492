// The server's bots: the bot library's decisions, turned into the packets a client would send.
#include "bots.h"

#include <algorithm>

#include "net/protocol/bidding_messages.h"
#include "net/protocol/kick_messages.h"
#include "net/protocol/play_messages.h"

namespace tw::server {

namespace proto = tw::protocol;

namespace {

// One seed per prompt: the game and the prompt's serial, so that a replayed game replays the
// bots' answers too.
std::uint32_t PromptSeed(const TableGame &game) {
    // Multiplication binds tighter than XOR, so this is (game number times the constant) XOR the
    // prompt serial; the same game and prompt always give the same seed.
    return game.GameNumber() * 2654435761u ^ game.Pending().Serial;
}

// A pass sets only the seat mask and IsPass; otherwise the claim's kind and counts are narrowed to
// bytes, and only the first count ids and wildCount records are copied into the request's fixed
// arrays.
proto::PlayRequest RequestOf(const bot::Play &play, int seat) {
    proto::PlayRequest request;
    request.SeatMask = SeatMask(seat);
    if (play.IsPass()) {
        request.IsPass = true;
        return request;
    }
    const rules::PlayClaim claim = bot::ClaimOf(play);
    request.Kind = static_cast<std::uint8_t>(claim.kind);
    request.Count = static_cast<std::uint8_t>(claim.count);
    request.WildCount = static_cast<std::uint8_t>(claim.wildCount);
    std::copy_n(claim.cardIds.begin(), claim.count, request.CardIds.begin());
    std::copy_n(claim.wildRecords.begin(), claim.wildCount, request.WildRecords.begin());
    return request;
}

}  // namespace

// The bottom cards are added only once a landlord is set (Landlord() >= 0); card counts cover
// every seat, this one included.
bot::SeatView SeatViewOf(const TableGame &game, int seat) {
    bot::SeatView view;
    view.Seat = seat;
    view.Hand = game.HandOf(seat);
    view.Landlord = game.Landlord();
    if (view.Landlord >= 0) {
        view.Bottom.assign(game.Bottom().begin(), game.Bottom().end());
    }
    view.WildRank = game.WildRank();
    view.WildCards = game.WildCards();
    for (int other = 0; other < kSeats; ++other) {
        view.CardCounts[static_cast<std::size_t>(other)] =
            static_cast<int>(game.HandOf(other).size());
    }
    view.Plays = game.Turns();
    view.BaseScore = game.BaseScore();
    view.Multiplier = game.Multiplier();
    // Any stage other than Call is given to the bot as Points.
    view.Stage = game.Rules().Stage == LandlordStage::Call ? bot::LandlordStage::Call
                                                           : bot::LandlordStage::Points;
    view.StageHistory = game.StageAnswers();
    return view;
}

proto::Packet BotMove(const TableGame &game, int seat, bot::Level level) {
    const Prompt &prompt = game.Pending();
    const std::uint8_t mask = SeatMask(seat);
    // With no prompt, or a prompt meant for another seat, the game's default move is sent.
    if (prompt.Kind == PromptKind::None || prompt.Seat != seat) {
        return game.DefaultMove(seat);
    }
    const bot::SeatView view = SeatViewOf(game, seat);
    const std::uint32_t seed = PromptSeed(game);
    switch (prompt.Kind) {
        case PromptKind::Call:
            return proto::CallAnswer{mask, bot::DecideCall(view, level, seed)}.Encode();
        case PromptKind::Bid:
            return proto::PointsBid{mask,
                                    static_cast<std::uint8_t>(bot::DecideBid(view, level, seed))}
                .Encode();
        case PromptKind::Kick: {
            // An accepted kick answers with the byte for the prompt's own kick level; a refused
            // kick answers with kKickDeclined.
            const bool kick = bot::DecideKick(view, prompt.KickLevel, level, seed);
            return proto::KickAnswer{
                mask, kick ? proto::KickAnswerByte(prompt.KickLevel) : proto::kKickDeclined}
                .Encode();
        }
        case PromptKind::Play:
            return RequestOf(bot::DecidePlay(view, level, seed), seat).Encode();
        case PromptKind::None:
            break;
    }
    // Reached for PromptKind::None, or for a kind the switch does not name.
    return game.DefaultMove(seat);
}

}  // namespace tw::server
