// Byte layouts of the game messages: deal, landlord stage, kicks, plays,
// score sheet and chat, with the malformed values each decoder refuses.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "net/protocol/bidding_messages.h"
#include "net/protocol/chat_messages.h"
#include "net/protocol/deal_messages.h"
#include "net/protocol/kick_messages.h"
#include "net/protocol/play_messages.h"
#include "net/protocol/score_messages.h"

namespace tw::protocol {
namespace {

// Card id 5, natural, rank 9, suit bit 4.
constexpr WireCard kNine = 0x05000904;
// Card id 40, wild, rank 7, suit bit 2.
constexpr WireCard kWildSeven = 0x28010702;

// One named mutation of a good packet, whose decode must throw; the name labels the failure
// through SCOPED_TRACE so a broken row can be told apart from the others.
struct MalformedCase {
    std::string name;
    std::function<void()> decode;
};

// Uses EXPECT_THROW rather than ASSERT, so one row that decodes without complaint does not stop
// the later rows from running.
void ExpectAllMalformed(const std::vector<MalformedCase> &cases) {
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_THROW(row.decode(), MalformedPacket);
    }
}

TEST(ProtocolGame, DealRoundTrip) {
    Deal deal;
    deal.SeatMask = 4;
    deal.WildCard = kWildSeven;
    deal.Reserved = 0x01020304;
    for (std::size_t i = 0; i < deal.Hand.size(); ++i) {
        // Adding i << 24 raises only the top (card id) byte, so hand card i carries id 5 + i while
        // its rank 9 and suit bit 4 stay the same.
        deal.Hand[i] = kNine + static_cast<WireCard>(i << 24);
    }
    deal.WildCardCount = 2;
    // Only the first two slots are counted; the second wild card differs from kWildSeven only in
    // its id, 41 instead of 40.
    deal.WildCards = {kWildSeven, kWildSeven + (1u << 24), 0, 0};
    const Packet packet = deal.Encode();
    EXPECT_EQ(packet[3], kDeal);
    EXPECT_EQ(packet[6], 4);
    // The wild card is big-endian: byte 10 is its rank.
    EXPECT_EQ(packet[8], 0x28);
    // Rank 7 and suit bit 2 in bytes 10 and 11 match kWildSeven = 0x28010702 written most
    // significant byte first from byte 8.
    EXPECT_EQ(packet[10], 7);
    EXPECT_EQ(packet[11], 2);
    // Reserved 0x01020304 is also big-endian: byte 12 holds 0x01 and byte 15 holds 0x04.
    EXPECT_EQ(packet[12], 1);
    EXPECT_EQ(packet[15], 4);
    // Hand cards are little-endian from byte 16.
    EXPECT_EQ(packet[16], 4);
    EXPECT_EQ(packet[17], 9);
    EXPECT_EQ(packet[19], 5);
    // Card index 16 starts at 16 + 4 * 16 = 80, and its byte +3 is the id byte, which holds 5 + 16
    // = 21.
    EXPECT_EQ(packet[16 + 4 * 16 + 3], 5 + 16);
    // Byte 96 is the wild-card count. The wild list from byte 100 is little-endian like the hand:
    // kWildSeven puts suit 2 at byte 100 and wild flag 1 at byte 102.
    EXPECT_EQ(packet[96], 2);
    EXPECT_EQ(packet[100], 2);
    EXPECT_EQ(packet[102], 1);
    // Each wild slot is four bytes, so the third slot starts at 100 + 8 = 108.
    EXPECT_EQ(packet[108], 0);  // no third wild card

    const Deal back = Deal::Decode(packet);
    EXPECT_EQ(back.SeatMask, 4);
    EXPECT_EQ(back.WildCard, deal.WildCard);
    EXPECT_EQ(back.Reserved, deal.Reserved);
    EXPECT_EQ(back.Hand, deal.Hand);
    EXPECT_EQ(back.WildCardCount, 2);
    EXPECT_EQ(back.WildCards, deal.WildCards);

    // Each mutation copies this packet, so every row alters exactly one field of an otherwise
    // valid deal.
    const Packet good = packet;
    ExpectAllMalformed({
        {"five wild cards",
         [&] {
             Packet p = good;
             // The list has four slots, so a count of 5 cannot be met.
             p[96] = 5;
             Deal::Decode(p);
         }},
        {"wild card top bit",
         [&] {
             Packet p = good;
             // Byte 8 is the most significant byte of the big-endian wild card, so 0x80 sets its
             // top bit.
             p[8] = 0x80;
             Deal::Decode(p);
         }},
        {"reserved top bit",
         [&] {
             Packet p = good;
             // Byte 12 is the most significant byte of the big-endian Reserved field.
             p[12] = 0xFF;
             Deal::Decode(p);
         }},
        {"hand card top bit",
         [&] {
             Packet p = good;
             // Card index 9 spans bytes 52..55; the little-endian top byte is the last one, 55.
             p[16 + 4 * 9 + 3] = 0x81;
             Deal::Decode(p);
         }},
        {"wild list top bit",
         [&] {
             Packet p = good;
             // Byte 107 is the top byte of the second wild slot (104..107). It lies inside the
             // count of 2, so it is checked.
             p[107] = 0x90;
             Deal::Decode(p);
         }},
    });
    // A wild-list slot beyond the count is not read.
    Packet beyond = good;
    // Byte 111 is the top byte of the third slot (108..111), which a count of 2 leaves unread.
    beyond[111] = 0xFF;
    EXPECT_NO_THROW(Deal::Decode(beyond));
}

TEST(ProtocolGame, CallStageRoundTrip) {
    CallStage prompt;
    prompt.AskedSeatMask = 2;
    prompt.ReportedSeatMask = 1;
    prompt.Action = CallStage::kPassed;
    prompt.Prompt = CallStage::kAsk;
    Packet packet = prompt.Encode();
    EXPECT_EQ(packet[3], kCallLandlord);
    EXPECT_EQ(packet[6], 2);
    EXPECT_EQ(packet[9], 1);
    // Byte 13 is the bottom-card flag, 0 here; the bottom-card message below sets it to 1.
    EXPECT_EQ(packet[11], 1);
    EXPECT_EQ(packet[13], 0);
    EXPECT_EQ(packet[15], 0x11);
    CallStage back = CallStage::Decode(packet);
    EXPECT_EQ(back.AskedSeatMask, 2);
    EXPECT_EQ(back.Action, CallStage::kPassed);
    EXPECT_FALSE(back.BottomCardMessage);

    CallStage called;
    called.ReportedSeatMask = 4;
    called.Action = CallStage::kCalled;
    called.BaseScore = 300;
    packet = called.Encode();
    // The base score fills bytes 28..31 big-endian, so its top byte is 0 for 300.
    EXPECT_EQ(packet[28], 0);
    EXPECT_EQ(packet[30], 1);  // 300 = 0x012C big-endian
    EXPECT_EQ(packet[31], 0x2C);
    EXPECT_EQ(CallStage::Decode(packet).BaseScore, 300u);

    CallStage bottom;
    bottom.ReportedSeatMask = 4;
    bottom.BottomCardMessage = true;
    // The third card is kNine with id 6, so all three cards differ in their encoding.
    bottom.BottomCards = {kNine, kWildSeven, kNine + (1u << 24)};
    packet = bottom.Encode();
    EXPECT_EQ(packet[13], 1);
    // Bottom cards start at byte 16 and are little-endian. Byte 21 is the rank byte of the second
    // card (20..23), 7 from kWildSeven.
    EXPECT_EQ(packet[16], 4);  // suit bits, then rank
    EXPECT_EQ(packet[17], 9);
    EXPECT_EQ(packet[21], 7);
    back = CallStage::Decode(packet);
    EXPECT_TRUE(back.BottomCardMessage);
    EXPECT_EQ(back.BottomCards, bottom.BottomCards);

    const Packet calledPacket = called.Encode();
    const Packet bottomPacket = bottom.Encode();
    ExpectAllMalformed({
        {"base score top bit",
         [&] {
             Packet p = calledPacket;
             // Byte 28 is the top byte of the big-endian base score.
             p[28] = 0x80;
             CallStage::Decode(p);
         }},
        {"bottom card top bit",
         [&] {
             Packet p = bottomPacket;
             // Byte 27 is the top byte of the third bottom card (24..27).
             p[27] = 0x80;
             CallStage::Decode(p);
         }},
    });
    // The base score is read only with a call.
    Packet passReport = prompt.Encode();
    // The prompt's action is a pass, so byte 28 is never read and 0xFF there raises no error.
    passReport[28] = 0xFF;
    EXPECT_NO_THROW(CallStage::Decode(passReport));
}

TEST(ProtocolGame, PointsBiddingRoundTrip) {
    struct Row {
        std::string name;
        PointsBidding message;
    };
    // Each message lists seat mask, points, phase and bottom cards in field order; a pass is a
    // report with 0 points.
    const std::vector<Row> rows = {
        {"start", {4, 0, PointsBidding::kStarts, {}}},
        {"bid 20", {2, 20, PointsBidding::kReported, {}}},
        {"pass", {1, 0, PointsBidding::kReported, {}}},
        {"landlord", {2, 30, PointsBidding::kLandlordKnown, {kNine, kWildSeven, kNine}}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const Packet packet = row.message.Encode();
        EXPECT_EQ(packet[3], kPointsBid);
        EXPECT_EQ(packet[6], row.message.SeatMask);
        EXPECT_EQ(packet[11], row.message.Points);
        // Points travel in byte 11 and the phase in byte 15, one byte each.
        EXPECT_EQ(packet[15], row.message.Phase);
        const PointsBidding back = PointsBidding::Decode(packet);
        EXPECT_EQ(back.SeatMask, row.message.SeatMask);
        EXPECT_EQ(back.Points, row.message.Points);
        EXPECT_EQ(back.Phase, row.message.Phase);
        EXPECT_EQ(back.BottomCards, row.message.BottomCards);
    }
    // The landlord row is the only row with bottom cards, so it is the base for the bottom-card
    // mutation.
    const Packet landlord = rows[3].message.Encode();
    ExpectAllMalformed({
        {"bid of 25",
         [&] {
             Packet p = rows[1].message.Encode();
             // 25 is not one of the values 0, 10, 20, 30 that the bid tests accept, so it is
             // refused.
             p[11] = 25;
             PointsBidding::Decode(p);
         }},
        {"bottom top bit",
         [&] {
             Packet p = landlord;
             // Bottom cards start at byte 16, so byte 19 is the top byte of the first card.
             p[19] = 0x80;
             PointsBidding::Decode(p);
         }},
    });
}

TEST(ProtocolGame, LandlordAnswersRoundTrip) {
    for (bool called : {true, false}) {
        SCOPED_TRACE(called ? "call" : "pass");
        const Packet packet = CallAnswer{2, called}.Encode();
        EXPECT_EQ(packet[3], kCallLandlord);
        EXPECT_EQ(packet[6], 2);
        // A call answer is 16 in byte 15 and a pass is 1; the malformed rows below refuse both 0
        // and 17.
        EXPECT_EQ(packet[15], called ? 16 : 1);
        EXPECT_EQ(CallAnswer::Decode(packet).Called, called);
    }
    for (std::uint8_t points : {0, 10, 20, 30}) {
        SCOPED_TRACE(points);
        const Packet packet = PointsBid{4, points}.Encode();
        EXPECT_EQ(packet[11], points);
        // A points bid leaves byte 15 at 0 and carries only byte 11; the sub-code row below
        // refuses 16 there.
        EXPECT_EQ(packet[15], 0);
        EXPECT_EQ(PointsBid::Decode(packet).Points, points);
    }
    ExpectAllMalformed({
        {"call answer 0", [] { CallAnswer::Decode(NewPacket(kCallLandlord, 1)); }},
        {"call answer 17",
         [] {
             Packet p = NewPacket(kCallLandlord, 1);
             p[15] = 17;
             CallAnswer::Decode(p);
         }},
        {"bid 40",
         [] {
             PointsBid::Decode(PointsBid{1, 40}.Encode());
         }},
        {"bid with sub-code",
         [] {
             Packet p = PointsBid{1, 10}.Encode();
             p[15] = 16;
             PointsBid::Decode(p);
         }},
    });
}

TEST(ProtocolGame, KickMessagesRoundTrip) {
    // Offers travel as 2^(level + 1), answers as 2^level.
    for (int level = 1; level <= kMaxKickLevel; ++level) {
        SCOPED_TRACE(level);
        // The answer byte comes from KickAnswerByte(level) and the offer from the level itself;
        // level 1 gives answer 2 in byte 11 and offer 4 in byte 15.
        KickReport report{4, 2, KickAnswerByte(level), static_cast<std::uint8_t>(level)};
        const Packet packet = report.Encode();
        EXPECT_EQ(packet[3], kKick);
        EXPECT_EQ(packet[6], 4);
        EXPECT_EQ(packet[9], 2);
        EXPECT_EQ(packet[11], 1 << level);
        EXPECT_EQ(packet[15], 1 << (level + 1));
        const KickReport back = KickReport::Decode(packet);
        EXPECT_EQ(back.OfferLevel, level);
        EXPECT_EQ(KickLevelOfAnswer(back.Answer), level);

        const Packet answer = KickAnswer{1, KickAnswerByte(level)}.Encode();
        EXPECT_EQ(answer[15], 1 << level);
        EXPECT_EQ(KickLevelOfAnswer(KickAnswer::Decode(answer).Answer), level);
    }
    // A declined report carries offer level 0, and byte 15 value 0 decodes as level 0 in the offer
    // table below.
    const KickReport declined = KickReport::Decode(KickReport{0, 1, kKickDeclined, 0}.Encode());
    EXPECT_EQ(declined.Answer, kKickDeclined);
    EXPECT_EQ(declined.OfferLevel, 0);
    EXPECT_EQ(KickAnswer::Decode(KickAnswer{2, kKickDeclined}.Encode()).Answer, kKickDeclined);

    // Levels past the game's four still round-trip; the highest the byte can
    // carry goes out as 255.
    for (std::uint8_t level : {5, 6, 7}) {
        SCOPED_TRACE(static_cast<int>(level));
        const Packet packet = KickReport{4, 2, 0, level}.Encode();
        // Level 7 would need 2^8 = 256, which does not fit in a byte, so 255 stands for it; levels
        // 5 and 6 give 64 and 128.
        EXPECT_EQ(packet[15], level == 7 ? 255 : 1 << (level + 1));
        EXPECT_EQ(KickReport::Decode(packet).OfferLevel, level);
    }

    // Builds a kick report from raw answer and offer bytes, with every other byte as NewPacket
    // leaves it.
    auto report = [](std::uint8_t answer, std::uint8_t offer) {
        Packet p = NewPacket(kKick, 1);
        p[11] = answer;
        p[15] = offer;
        return p;
    };
    // Any offer byte but 1 and 2 names a level: the highest set bit of v - 1.
    struct OfferRow {
        std::uint8_t offer;
        std::optional<int> level;  // nothing = malformed
    };
    const OfferRow offers[] = {
        {0, 0},  {1, {}}, {2, {}}, {3, 1},   {4, 1},   {5, 2},   {7, 2},
        {8, 2},  {9, 3},  {12, 3}, {16, 3},  {17, 4},  {24, 4},  {32, 4},
        {33, 5}, {64, 5}, {65, 6}, {128, 6}, {129, 7}, {200, 7}, {255, 7},
    };
    // Worked values: offer 5 gives 4, whose highest bit is 2; offer 16 gives 15, bit 3; offer 255
    // gives 254, bit 7. Offer 4, the byte for level 1, gives 3, bit 1.
    for (const OfferRow &row : offers) {
        SCOPED_TRACE(static_cast<int>(row.offer));
        if (row.level) {
            EXPECT_EQ(KickReport::Decode(report(0, row.offer)).OfferLevel, *row.level);
        } else {
            EXPECT_THROW(KickReport::Decode(report(0, row.offer)), MalformedPacket);
        }
    }
    // The reported answer comes through as it was: only the handler knows
    // whether it is an opponent's.
    for (std::uint8_t answer : {3, 17, 32, 255}) {
        SCOPED_TRACE(static_cast<int>(answer));
        // Offer 4 decodes as level 1 whatever the answer byte holds, even 3 or 255.
        const KickReport back = KickReport::Decode(report(answer, 4));
        EXPECT_EQ(back.Answer, answer);
        EXPECT_EQ(back.OfferLevel, 1);
    }

    // The client's own answer stays strict.
    for (std::uint8_t answer : {0, 3, 32, 64, 255}) {
        SCOPED_TRACE(static_cast<int>(answer));
        Packet p = NewPacket(kKick, 1);
        p[15] = answer;
        EXPECT_THROW(KickAnswer::Decode(p), MalformedPacket);
    }
}

TEST(ProtocolGame, PlayRequestRoundTrip) {
    // A natural 7 and a wild 9 read as a pair of 7s.
    PlayRequest play;
    play.SeatMask = 2;
    play.Kind = 2;
    play.Count = 2;
    play.WildCount = 1;
    play.CardIds[0] = 17;
    play.CardIds[1] = 33;
    // The first byte packs the rank the wild card stands for in its high nibble (7) and suit bit 4
    // in its low nibble. Then come the card's own rank 9, wild flag 1 and card id 33, matching
    // CardIds[1].
    play.WildRecords[0] = {7 * 16 + 4, 9, 1, 33};
    const Packet packet = play.Encode();
    EXPECT_EQ(packet[3], kPlay);
    EXPECT_EQ(packet[6], 2);
    // Byte 15 is the sub-code: 2 for a play, 1 for a pass. Bytes 16, 17 and 18 hold the wild
    // count, card count and kind.
    EXPECT_EQ(packet[15], 2);
    EXPECT_EQ(packet[16], 1);
    EXPECT_EQ(packet[17], 2);
    EXPECT_EQ(packet[18], 2);
    EXPECT_EQ(packet[19], 0);
    // Card ids are one byte each from byte 20, so twenty ids fill bytes 20..39. The wild records
    // follow from byte 40.
    EXPECT_EQ(packet[20], 17);
    EXPECT_EQ(packet[21], 33);
    EXPECT_EQ(packet[40], 7 * 16 + 4);
    EXPECT_EQ(packet[41], 9);
    EXPECT_EQ(packet[42], 1);
    EXPECT_EQ(packet[43], 33);
    const PlayRequest back = PlayRequest::Decode(packet);
    EXPECT_FALSE(back.IsPass);
    EXPECT_EQ(back.Kind, 2);
    EXPECT_EQ(back.Count, 2);
    EXPECT_EQ(back.WildCount, 1);
    EXPECT_EQ(back.CardIds, play.CardIds);
    EXPECT_EQ(back.WildRecords, play.WildRecords);

    PlayRequest pass;
    pass.SeatMask = 4;
    pass.IsPass = true;
    const Packet passPacket = pass.Encode();
    // A pass sends sub-code 1 and no cards.
    EXPECT_EQ(passPacket[15], 1);
    EXPECT_EQ(passPacket[17], 0);
    EXPECT_TRUE(PlayRequest::Decode(passPacket).IsPass);

    ExpectAllMalformed({
        {"sub-code 0",
         [&] {
             Packet p = packet;
             p[15] = 0;
             PlayRequest::Decode(p);
         }},
        {"sub-code 3",
         [&] {
             Packet p = packet;
             p[15] = 3;
             PlayRequest::Decode(p);
         }},
        {"no cards",
         [&] {
             Packet p = packet;
             // The wild count is cleared too, so the only failure left is the empty play rather
             // than more wild cards than cards.
             p[17] = 0;
             p[16] = 0;
             PlayRequest::Decode(p);
         }},
        {"21 cards",
         [&] {
             Packet p = packet;
             p[17] = 21;
             PlayRequest::Decode(p);
         }},
        {"five wild",
         [&] {
             Packet p = packet;
             // Six cards cover five wild cards, so only the limit of four wild cards is broken.
             p[17] = 6;
             p[16] = 5;
             PlayRequest::Decode(p);
         }},
        {"more wild than cards",
         [&] {
             Packet p = packet;
             p[16] = 3;
             PlayRequest::Decode(p);
         }},
        {"card id top bit",
         [&] {
             Packet p = packet;
             // Byte 21 is the second card id.
             p[21] = 0x80;
             PlayRequest::Decode(p);
         }},
    });
}

TEST(ProtocolGame, PlayReportRoundTrip) {
    PlayReport report;
    report.ActingSeatMask = 1;
    report.NextSeatMask = 4;
    report.FreeLead = true;
    report.Kind = 10;
    report.Count = 4;
    // A soft bomb of 9s: three natural 9s and a wild 7 read as 9.
    report.Cards = {kNine, kNine + (1u << 24), kNine + (2u << 24), 0x28010700 | (9 * 16 + 2)};
    const Packet packet = report.Encode();
    EXPECT_EQ(packet[3], kPlayReport);
    EXPECT_EQ(packet[6], 1);
    EXPECT_EQ(packet[11], 4);
    // Byte 15 carries FreeLead; bytes 17 and 18 hold the count and the kind, and cards start at
    // byte 20 as little-endian words.
    EXPECT_EQ(packet[15], 1);
    EXPECT_EQ(packet[17], 4);
    EXPECT_EQ(packet[18], 10);
    EXPECT_EQ(packet[21], 9);  // the own rank of the first card
    // The fourth card starts at byte 32. Its low byte holds the rank it stands for (9) with suit
    // 2, and the next byte its own rank 7.
    EXPECT_EQ(packet[32], 9 * 16 + 2);
    EXPECT_EQ(packet[33], 7);
    EXPECT_EQ(packet[34], 1);
    // Byte 36 would start a fifth card, which a count of 4 leaves zero.
    EXPECT_EQ(packet[36], 0);
    const PlayReport back = PlayReport::Decode(packet);
    EXPECT_EQ(back.ActingSeatMask, 1);
    EXPECT_EQ(back.NextSeatMask, 4);
    EXPECT_TRUE(back.FreeLead);
    EXPECT_EQ(back.Kind, 10);
    EXPECT_EQ(back.Count, 4);
    EXPECT_EQ(back.Cards, report.Cards);

    // A pass to a seat that must beat the table.
    const PlayReport pass = PlayReport::Decode(PlayReport{2, 1, false, 0, 0, {}}.Encode());
    EXPECT_EQ(pass.Count, 0);
    EXPECT_FALSE(pass.FreeLead);

    // Twenty cards fill bytes 20..99.
    PlayReport full;
    full.Count = 20;
    full.Cards.fill(kNine);
    const Packet fullPacket = full.Encode();
    // The twentieth card spans bytes 96..99, with its id 5 at byte 99; byte 100 lies past the
    // list.
    EXPECT_EQ(fullPacket[99], 5);
    EXPECT_EQ(fullPacket[100], 0);
    EXPECT_EQ(PlayReport::Decode(fullPacket).Cards, full.Cards);

    ExpectAllMalformed({
        {"21 cards",
         [&] {
             Packet p = packet;
             // Twenty is the most the card list holds, so 21 is refused.
             p[17] = 21;
             PlayReport::Decode(p);
         }},
        {"card top bit",
         [&] {
             Packet p = packet;
             // Byte 23 is the top byte of the first card.
             p[23] = 0x80;
             PlayReport::Decode(p);
         }},
    });
}

// The fatal path logs what the decoder refused: a count past its card list names the count.
TEST(ProtocolGame, ACountPastItsCardListIsNamed) {
    const std::vector<MalformedCase> cases = {
        {"a deal with 5 wild cards",
         [] {
             // A default deal is enough here, because only the count at byte 96 is set out of
             // range.
             Packet p = Deal{}.Encode();
             p[96] = 5;
             Deal::Decode(p);
         }},
        {"a report of 21 cards",
         [] {
             Packet p = PlayReport{}.Encode();
             p[17] = 21;
             PlayReport::Decode(p);
         }},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        try {
            row.decode();
            // A decode that returns means the test failed; a throw must carry exactly the row's
            // name as its what() text.
            ADD_FAILURE() << "decoded";
        } catch (const MalformedPacket &error) {
            EXPECT_EQ(std::string(error.what()), row.name);
        }
    }
}

TEST(ProtocolGame, ScoreSheetRoundTrip) {
    ScoreSheet sheet;
    sheet.Reserved = 7;
    sheet.Currency = 1;
    sheet.RevealedSeatMasks = {2, 4};
    sheet.RevealedCards[0] = {kNine, kWildSeven};
    sheet.RevealedCards[1] = std::vector<WireCard>(20, kNine);
    sheet.LandlordSwept = true;
    // Row fields are seat mask, total, final, level and kick state. The second and third rows
    // carry negative amounts, to test the sign.
    sheet.Rows[0] = {1, 480, 466, 3, 1};
    sheet.Rows[1] = {2, -240, -240, 40, 1};
    sheet.Rows[2] = {4, -240, -226, 0, 0};
    const Packet packet = sheet.Encode();
    EXPECT_EQ(packet[3], kScoreSheet);
    EXPECT_EQ(packet[11], 7);
    EXPECT_EQ(packet[15], 1);
    // The first revealed hand starts at byte 16 as little-endian cards, so byte 16 is kNine's suit
    // bit 4.
    EXPECT_EQ(packet[16], 4);
    EXPECT_EQ(packet[22], 1);  // wild flag of the second revealed card
    EXPECT_EQ(packet[24], 0);  // nothing after the first hand's cards
    // The second hand starts at byte 96. Its twentieth card ends at byte 175, whose top byte holds
    // id 5.
    EXPECT_EQ(packet[96 + 79], 5);
    // The revealed seat masks sit at bytes 176 and 177, and the two sweep flags at 182 and 183.
    EXPECT_EQ(packet[176], 2);
    EXPECT_EQ(packet[177], 4);
    EXPECT_EQ(packet[182], 1);
    EXPECT_EQ(packet[183], 0);
    // Row seat masks start at byte 184, sign bytes for the totals at 188, and 8-byte little-endian
    // total magnitudes at 192. Row 1's -240 shows as 240 at byte 200.
    EXPECT_EQ(packet[184], 1);
    EXPECT_EQ(packet[188], 1);  // positive
    EXPECT_EQ(packet[189], 0);  // negative
    EXPECT_EQ(packet[192], 480 & 0xFF);
    EXPECT_EQ(packet[193], 480 >> 8);
    EXPECT_EQ(packet[200], 240);
    // The final amounts repeat the pattern: signs from 216, so byte 218 is row 2's negative sign,
    // and magnitudes from 220, with row 2's 226 at byte 236.
    EXPECT_EQ(packet[218], 0);
    EXPECT_EQ(packet[220], 466 & 0xFF);
    EXPECT_EQ(packet[236], 226);
    // Levels sit at bytes 244..246 and kick states at 248..250.
    EXPECT_EQ(packet[244], 3);
    EXPECT_EQ(packet[245], 40);
    EXPECT_EQ(packet[248], 1);
    EXPECT_EQ(packet[250], 0);

    const ScoreSheet back = ScoreSheet::Decode(packet);
    EXPECT_EQ(back.Reserved, 7u);
    EXPECT_EQ(back.RevealedSeatMasks, sheet.RevealedSeatMasks);
    EXPECT_EQ(back.RevealedCards[0], sheet.RevealedCards[0]);
    EXPECT_EQ(back.RevealedCards[1], sheet.RevealedCards[1]);
    EXPECT_TRUE(back.LandlordSwept);
    EXPECT_FALSE(back.LandlordWasSwept);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back.Rows[i].SeatMask, sheet.Rows[i].SeatMask);
        EXPECT_EQ(back.Rows[i].Total, sheet.Rows[i].Total);
        EXPECT_EQ(back.Rows[i].Final, sheet.Rows[i].Final);
        EXPECT_EQ(back.Rows[i].Level, sheet.Rows[i].Level);
        EXPECT_EQ(back.Rows[i].KickState, sheet.Rows[i].KickState);
    }

    // A zero amount is written as positive and comes back as zero.
    ScoreSheet zero;
    // A default sheet has every amount zero, which still gets sign byte 1.
    EXPECT_EQ(zero.Encode()[188], 1);
    EXPECT_EQ(ScoreSheet::Decode(zero.Encode()).Rows[0].Total, 0);

    ExpectAllMalformed({
        {"revealed top bit",
         [&] {
             Packet p = packet;
             // Byte 19 is the top byte of the first revealed card.
             p[19] = 0x80;
             ScoreSheet::Decode(p);
         }},
        {"amount past 63 bits",
         [&] {
             Packet p = packet;
             // Byte 199 is the top byte of row 0's total magnitude, so 0x80 sets bit 63, which the
             // signed total cannot hold.
             p[199] = 0x80;
             ScoreSheet::Decode(p);
         }},
    });
}

TEST(ProtocolGame, ChatLineRoundTrip) {
    const platform::GbkCodec codec;
    const ChatLine line{4, "hi 你好"};
    const Packet packet = line.Encode(codec);
    EXPECT_EQ(packet[3], kChat);
    EXPECT_EQ(packet[6], 4);
    EXPECT_EQ(packet[16], 'h');
    // "hi " fills bytes 16..18, so 你 starts at byte 19; 好 ends at byte 22 and byte 23 stays zero.
    EXPECT_EQ(packet[19], 0xC4);  // 你 in GBK
    EXPECT_EQ(packet[23], 0);
    const ChatLine back = ChatLine::Decode(packet, codec);
    EXPECT_EQ(back.SeatMask, 4);
    EXPECT_EQ(back.Text, line.Text);

    // 100 double-byte characters fill bytes 16..215 exactly.
    std::string long_text;
    // 101 characters take 202 bytes in GBK, two more than the 200-byte field, so the last
    // character is dropped. In UTF-8 each is 3 bytes, so the decoded text is 3 bytes shorter.
    for (int i = 0; i < 101; ++i) {
        long_text += "中";
    }
    const Packet full = ChatLine{1, long_text}.Encode(codec);
    EXPECT_EQ(full[214], 0xD6);
    EXPECT_EQ(full[215], 0xD0);
    EXPECT_EQ(full[216], 0);
    EXPECT_EQ(ChatLine::Decode(full, codec).Text.size(), long_text.size() - 3);

    // A lead byte at 215 takes byte 216 along; nothing after it is read.
    Packet edge = NewPacket(kChat, 2);
    // 199 single-byte characters fill bytes 16..214, leaving the lead byte at 215 as the last in
    // the field.
    std::fill(edge.begin() + 16, edge.begin() + 215, 'a');
    edge[215] = 0xD6;
    edge[216] = 0xD0;
    edge[217] = 'z';
    const std::string text = ChatLine::Decode(edge, codec).Text;
    // 199 ASCII bytes plus 中 as 3 UTF-8 bytes; the 'z' at byte 217 is not read.
    EXPECT_EQ(text.size(), 199u + 3u);
    EXPECT_EQ(text.substr(199), "中");
}

}  // namespace
}  // namespace tw::protocol
