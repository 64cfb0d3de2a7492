// Bot decisions for calling, bidding, kicking and playing.
#include "bots.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>

#include "cards/bot/bot.h"
#include "cards/rules/compare.h"
#include "cards/rules/hint.h"
#include "cards/rules/play_message.h"
#include "cards/rules/recognise.h"
#include "net/protocol/bidding_messages.h"
#include "net/protocol/kick_messages.h"
#include "net/protocol/play_messages.h"

namespace tw::server {

namespace proto = tw::protocol;
using rules::CardCode;
using rules::PlayKind;

namespace {

// Strength thresholds, tuned so that bots call about one deal in two.
constexpr int kCallStrength = 8;
constexpr int kBid10Strength = 6;
constexpr int kBid20Strength = 9;
constexpr int kBid30Strength = 12;
constexpr int kKickStrength = 11;
// Bombs are kept for the end unless an opponent is this close to going out.
constexpr int kBombWhenCardsLeft = 6;

std::array<int, 18> NaturalCounts(const std::vector<CardCode> &hand) {
    std::array<int, 18> counts{};
    for (CardCode card : hand) {
        const int rank = rules::RankOf(card);
        if (!rules::IsWild(card) && rank >= rules::kLowestRank && rank <= rules::kBigJokerRank) {
            ++counts[static_cast<std::size_t>(rank)];
        }
    }
    return counts;
}

// A play of these cards of the wanted kind (any kind when None), legal against
// the table; nothing when the rules read the cards otherwise.
std::optional<proto::PlayRequest> PlayOf(const TableGame &game, int seat,
                                         std::vector<CardCode> cards, PlayKind wanted) {
    if (cards.empty()) {
        return std::nullopt;
    }
    // Natural cards first, then wild cards, as the recogniser expects.
    std::stable_partition(cards.begin(), cards.end(),
                          [](CardCode card) { return !rules::IsWild(card); });
    rules::ReadingTable table;
    rules::RecogniseContext context{game.LastKind(), game.WildCardCount(), game.WildRank()};
    rules::RecognisePlay(context, cards, table);
    for (int row = 0; row < table.count; ++row) {
        const rules::Reading &reading = table.rows[static_cast<std::size_t>(row)];
        const auto kind = rules::KindOf(reading);
        if (wanted != PlayKind::None && kind != wanted) {
            continue;
        }
        const auto ranks = std::span(reading).subspan(rules::kFirstRankEntry, cards.size());
        if (!rules::IsLegalReading(ranks, kind, game.LastRanks(), game.LastKind())) {
            continue;
        }
        const rules::PlayCards assigned = rules::AssignPlayCards(reading, cards);
        if (assigned.status != rules::PlayCardsStatus::Ok) {
            continue;
        }
        proto::PlayRequest request;
        request.SeatMask = SeatMask(seat);
        request.Kind = static_cast<std::uint8_t>(assigned.kind);
        request.Count = static_cast<std::uint8_t>(assigned.count);
        request.WildCount = static_cast<std::uint8_t>(assigned.wildCount);
        std::copy_n(assigned.cardIds.begin(), assigned.count, request.CardIds.begin());
        std::copy_n(assigned.wildRecords.begin(), assigned.wildCount, request.WildRecords.begin());
        return request;
    }
    return std::nullopt;
}

std::vector<CardCode> NaturalOfRank(const std::vector<CardCode> &hand, int rank, int count) {
    std::vector<CardCode> cards;
    for (CardCode card : hand) {
        if (static_cast<int>(cards.size()) < count && !rules::IsWild(card) &&
            rules::RankOf(card) == rank) {
            cards.push_back(card);
        }
    }
    return cards;
}

// Leads: the whole hand when it is one play, else the lowest rank as a
// straight, triple with a single, pair or single.
std::optional<proto::PlayRequest> Lead(const TableGame &game, int seat) {
    const auto &hand = game.HandOf(seat);
    if (auto all = PlayOf(game, seat, hand, PlayKind::None)) {
        return all;
    }
    const auto counts = NaturalCounts(hand);
    int lowest = 0;
    for (int rank = rules::kLowestRank; rank <= rules::kBigJokerRank && lowest == 0; ++rank) {
        if (counts[static_cast<std::size_t>(rank)] > 0 &&
            counts[static_cast<std::size_t>(rank)] < 4) {
            lowest = rank;
        }
    }
    std::vector<std::vector<CardCode>> tries;
    if (lowest != 0) {
        const int count = counts[static_cast<std::size_t>(lowest)];
        // A straight of single ranks from the lowest up.
        std::vector<CardCode> run;
        for (int rank = lowest;
             rank <= rules::kAceRank && counts[static_cast<std::size_t>(rank)] > 0 &&
             counts[static_cast<std::size_t>(rank)] < 4;
             ++rank) {
            run.push_back(NaturalOfRank(hand, rank, 1).front());
        }
        if (count == 1 && run.size() >= 5) {
            tries.push_back(run);
        }
        if (count == 3) {
            for (int rank = rules::kLowestRank; rank <= rules::kBigJokerRank; ++rank) {
                if (rank != lowest && counts[static_cast<std::size_t>(rank)] == 1) {
                    auto triple = NaturalOfRank(hand, lowest, 3);
                    triple.push_back(NaturalOfRank(hand, rank, 1).front());
                    tries.push_back(triple);
                    break;
                }
            }
        }
        if (count >= 2) {
            tries.push_back(NaturalOfRank(hand, lowest, 2));
        }
        tries.push_back(NaturalOfRank(hand, lowest, 1));
    }
    for (const auto &cards : tries) {
        if (auto play = PlayOf(game, seat, cards, PlayKind::None)) {
            return play;
        }
    }
    return std::nullopt;
}

bool IsBombKind(PlayKind kind) {
    return rules::KindNumber(kind) >= rules::KindNumber(PlayKind::SoftBomb);
}

std::optional<proto::PlayRequest> Follow(const TableGame &game, int seat) {
    const auto &hand = game.HandOf(seat);
    const int landlord = game.Landlord();
    const bool partnerOnTable = seat != landlord && game.LastPlayer() != landlord;
    int fewestOpponentCards = 20;
    for (int other = 0; other < 3; ++other) {
        const bool opponent = seat == landlord ? other != seat : other == landlord;
        if (opponent) {
            fewestOpponentCards =
                std::min(fewestOpponentCards, static_cast<int>(game.HandOf(other).size()));
        }
    }
    rules::HintTable hints;
    rules::BuildHints(game.LastKind(), game.LastRanks(), hand, game.WildRank(), hints);
    const int lastCount = static_cast<int>(game.LastRanks().size());
    for (int row = 0; row < hints.count; ++row) {
        const rules::Reading &candidate = hints.rows[static_cast<std::size_t>(row)];
        const rules::HintPress press = rules::CardsRaisedByHint(candidate, lastCount, hand);
        std::vector<CardCode> cards;
        for (int k = 0; k < press.count; ++k) {
            cards.push_back(hand[press.positions[static_cast<std::size_t>(k)]]);
        }
        const bool goesOut = cards.size() == hand.size();
        if (partnerOnTable && !goesOut) {
            return std::nullopt;  // let the partner's play stand
        }
        if (IsBombKind(rules::KindOf(candidate)) && !goesOut &&
            fewestOpponentCards > kBombWhenCardsLeft &&
            static_cast<int>(hand.size()) > kBombWhenCardsLeft) {
            continue;
        }
        if (auto play = PlayOf(game, seat, cards, rules::KindOf(candidate))) {
            return play;
        }
    }
    return std::nullopt;
}

}  // namespace

int HandStrength(const std::vector<CardCode> &hand) {
    return bot::HandStrength(hand);
}

proto::Packet BotMove(const TableGame &game, int seat) {
    const Prompt &prompt = game.Pending();
    const std::uint8_t mask = SeatMask(seat);
    const int strength = HandStrength(game.HandOf(seat));
    switch (prompt.Kind) {
        case PromptKind::Call:
            return proto::CallAnswer{mask, strength >= kCallStrength}.Encode();
        case PromptKind::Bid: {
            int wanted = strength >= kBid30Strength   ? 30
                         : strength >= kBid20Strength ? 20
                         : strength >= kBid10Strength ? 10
                                                      : 0;
            if (wanted <= game.HighestBid()) {
                wanted = 0;
            }
            return proto::PointsBid{mask, static_cast<std::uint8_t>(wanted)}.Encode();
        }
        case PromptKind::Kick: {
            const bool kick = strength >= kKickStrength;
            return proto::KickAnswer{
                mask, kick ? proto::KickAnswerByte(prompt.KickLevel) : proto::kKickDeclined}
                .Encode();
        }
        case PromptKind::Play: {
            const auto play = game.IsFreeLead() ? Lead(game, seat) : Follow(game, seat);
            if (play) {
                return play->Encode();
            }
            break;
        }
        case PromptKind::None:
            break;
    }
    // Nothing better: pass when allowed, else the lowest single.
    return game.DefaultMove(seat);
}

}  // namespace tw::server
