// Kicks: the reported answers, the offer to the local player, the kick
// buttons and the decline the clock gives in the player's place.
#include "game/kicks.h"

#include "game/clocks.h"
#include "stage_fixture.h"

namespace tw::testing {
namespace {

using protocol::KickReport;

// Helpers read the two CDOpration buttons as a pair: KickButtonsUp needs both visible and
// KickButtonsDown needs both hidden, so a half-shown pair passes neither check.
class KickTest : public StageFixture {
protected:
    bool KickButtonsUp() { return Main("CDOpration", 0).Visible && Main("CDOpration", 1).Visible; }
    bool KickButtonsDown() {
        return !Main("CDOpration", 0).Visible && !Main("CDOpration", 1).Visible;
    }
    // Expects exactly one packet, of message type kKick, answered for seat mask 1, and returns its
    // answer byte. With any other packet count it records the failure and returns 0, which matches
    // no answer used here, so the caller's comparison fails as well.
    std::uint8_t OnlyAnswerSent() {
        const std::vector<protocol::Packet> sent = SentPackets();
        EXPECT_EQ(sent.size(), 1u);
        if (sent.size() != 1) {
            return 0;
        }
        EXPECT_EQ(sent[0][protocol::kMsgTypeAt], protocol::kKick);
        const protocol::KickAnswer answer = protocol::KickAnswer::Decode(sent[0]);
        EXPECT_EQ(answer.SeatMask, 1);
        return answer.Answer;
    }
};

// Each row reports one seat's answer with no offer. An own answer shows no bubble, and an
// opponent's decline or kick shows its picture. The marker shows for the kicking answers 2, 4 and
// 16 but not for the decline 1. Every report here clears LeaveOnContinue, makes the seat the last
// speaker and arms the bubble timer.
TEST_F(KickTest, AReportedAnswerShowsItsBubbleAndMarker) {
    struct Row {
        const char *name;
        int viewPos;
        std::uint8_t answer;
        int bubble;  // resource id; 0 = no bubble, -1 = shown with the picture it had
        bool marker;
    };
    const Row rows[] = {
        {"own kick", 0, 2, 0, true},
        {"own decline", 0, 1, 0, false},
        {"position 1 declines", 1, 1, 235, false},
        {"position 2 declines", 2, 1, 238, false},
        {"position 1 kicks", 1, 2, 378, true},
        {"position 2 kicks", 2, 2, 379, true},
        // No bubble picture exists for the higher levels.
        {"position 1 kicks back", 1, 4, -1, true},
        {"position 2 kicks at the last level", 2, 16, -1, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Dealt();
        // Set beforehand so that the check after the report shows the report cleared it.
        client->game.seats.LeaveOnContinue = true;
        const int markerBefore = Main("CDjiaopai", row.viewPos).Picture;
        const int bubbleBefore = Main("Speak", row.viewPos).Picture;
        // The arguments are, in order, the offered seat mask, the offered level, the reporting
        // seat mask and the answer; a first byte of 0 names no seat.
        Receive(KickMessage(0, 0, kMaskOf[static_cast<std::size_t>(row.viewPos)], row.answer));
        EXPECT_FALSE(client->game.seats.LeaveOnContinue);
        for (int v = 0; v < 3; ++v) {
            EXPECT_EQ(Main("Speak", v).Visible, row.bubble != 0 && v == row.viewPos) << v;
            EXPECT_EQ(Main("CDjiaopai", v).Visible, row.marker && v == row.viewPos) << v;
        }
        if (row.bubble != 0) {
            EXPECT_EQ(Main("Speak", row.viewPos).Picture,
                      row.bubble > 0 ? row.bubble : bubbleBefore);
        }
        // No marker picture exists: the marker keeps the table window's.
        EXPECT_EQ(Main("CDjiaopai", row.viewPos).Picture, markerBefore);
        EXPECT_EQ(client->game.round.LastSpeaker, row.viewPos);
        EXPECT_TRUE(Armed(net::kBubbleTimer));
        // Each row ends by closing the socket, and the next row starts from a fresh Dealt.
        socket.Close();
    }
}

// Mask 4 is position 2, so the local seat is offered nothing. Only position 1's marker and bubble
// change, OfferedKick stays 0 and no turn clock runs.
TEST_F(KickTest, AnOfferToAnotherSeatChangesNothingButTheReportedAnswer) {
    Dealt();
    const auto before = Snapshot();
    // Position 1 kicked; position 2 is offered the kick back.
    Receive(KickMessage(4, 2, 2, 2));
    EXPECT_EQ(Changed(before, Snapshot()), (std::vector<std::string>{"CDjiaopai(1)", "Speak(1)"}));
    EXPECT_EQ(client->game.round.OfferedKick, 0);
    EXPECT_FALSE(Armed(net::kTurnClock));
    Second(15);
    EXPECT_TRUE(SentPackets().empty());
}

// The kick button sends 1 shifted left by the offered level, so level 3 sends 8. The decline
// button sends 1 at any level.
TEST_F(KickTest, TheKickButtonSendsTheOfferedLevelOnceAndStopsTheClock) {
    struct Row {
        std::uint8_t level;
        int index;
        std::uint8_t sent;
    };
    for (const Row &row : {Row{1, game::kMakeKick, 2}, Row{2, game::kMakeKick, 4},
                           Row{3, game::kMakeKick, 8}, Row{4, game::kMakeKick, 16},
                           Row{1, game::kDeclineKick, 1}, Row{4, game::kDeclineKick, 1}}) {
        SCOPED_TRACE(std::to_string(row.level) + " / " + std::to_string(row.index));
        Dealt();
        Receive(KickMessage(1, row.level));
        EXPECT_EQ(client->game.round.OfferedKick, row.level);
        EXPECT_TRUE(KickButtonsUp());
        // Button 1's picture is checked at every level, button 0's only at level 1.
        EXPECT_EQ(Main("CDOpration", 1).Picture, 184);
        if (row.level == 1) {
            EXPECT_EQ(Main("CDOpration", 0).Picture, 360);
        }
        EXPECT_EQ(Main("Number").Caption, "10");
        EXPECT_TRUE(Armed(net::kTurnClock));

        Second(2);
        // Shown by hand so that the press can be seen to hide it.
        client->forms.ChuPai.Visible = true;
        Click("CDOpration", row.index);
        EXPECT_TRUE(KickButtonsDown());
        EXPECT_FALSE(client->forms.ChuPai.Visible);
        EXPECT_FALSE(Main("Time_Img").Visible);
        EXPECT_FALSE(Main("Number").Visible);
        EXPECT_EQ(client->game.round.OfferedKick, 0);
        EXPECT_FALSE(Armed(net::kTurnClock));
        // The press only queues the answer, which leaves with these ticks.
        Ticks(2);
        EXPECT_EQ(OnlyAnswerSent(), row.sent);

        // Presses on the hidden buttons, and fifteen more seconds of the stopped clock, must send
        // nothing and warn nothing.
        Click("CDOpration", 0);
        Click("CDOpration", 1);
        Second(15);
        EXPECT_TRUE(SentPackets().empty());
        EXPECT_EQ(Warnings(), 0);
        socket.Close();
    }
}

// The caption reaches 0 after ten seconds, with six warnings on the way. The decline goes out only
// after one more full second, and ticks short of that second send nothing.
TEST_F(KickTest, TheClockDeclinesExactlyOnce) {
    Dealt();
    Receive(KickMessage(1, 2));
    Second(10);
    EXPECT_EQ(Main("Number").Caption, "0");
    EXPECT_EQ(Warnings(), 6);
    Ticks(10);
    EXPECT_TRUE(SentPackets().empty());
    Second();
    EXPECT_EQ(OnlyAnswerSent(), protocol::kKickDeclined);
    EXPECT_TRUE(KickButtonsDown());
    EXPECT_EQ(client->game.round.OfferedKick, 0);
    Second(30);
    EXPECT_TRUE(SentPackets().empty());
}

// The report carries the local seat's own decline, so the local prompt closes with no bubble while
// the new offer goes to mask 2.
TEST_F(KickTest, TheOfferClosesWhenTheServerReportsTheLocalAnswer) {
    Dealt();
    Receive(KickMessage(1, 1));
    Second(5);
    // The server answered in the player's place and offers position 1 more.
    Receive(KickMessage(2, 2, 1, protocol::kKickDeclined));
    EXPECT_TRUE(KickButtonsDown());
    EXPECT_EQ(client->game.round.OfferedKick, 0);
    EXPECT_FALSE(Main("Speak", 0).Visible);
    Second(15);
    EXPECT_TRUE(SentPackets().empty());
}

// Logged out, the press only hides ChuPai: the buttons stay up, the level-1 offer stays and no
// packet is queued.
TEST_F(KickTest, APressWhileLoggedOutOnlyHidesTheNotice) {
    Dealt();
    Receive(KickMessage(1, 1));
    client->net.LoggedIn = false;
    client->forms.ChuPai.Visible = true;
    Click("CDOpration", game::kMakeKick);
    Ticks(2);
    EXPECT_FALSE(client->forms.ChuPai.Visible);
    EXPECT_TRUE(KickButtonsUp());
    EXPECT_EQ(client->game.round.OfferedKick, 1);
    EXPECT_TRUE(SentPackets().empty());
}

// Each row writes a report and overwrites the offer byte. An opponent's answer of 17 or 255 and
// offer bytes 1 and 2 are fatal. An opponent's 16, a local 32 and an offer byte of 3 are handled.
TEST_F(KickTest, MalformedValuesTakeTheFatalPath) {
    struct Row {
        const char *name;
        std::uint8_t reportedMask;
        std::uint8_t answer;
        std::uint8_t offer;  // the raw offer byte
        bool fatal;
    };
    const Row rows[] = {
        {"an opponent's answer of 17", 2, 17, 0, true},
        {"an opponent's answer of 255", 4, 255, 0, true},
        {"an opponent's answer of 16", 2, 16, 0, false},
        {"the local answer of 32", 1, 32, 0, false},
        {"an offer byte of 1", 0, 0, 1, true},
        {"an offer byte of 2", 0, 0, 2, true},
        {"an offer byte of 3", 0, 0, 3, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Dealt();
        client->game.seats.LeaveOnContinue = true;
        protocol::Packet packet = KickMessage(1, 0, row.reportedMask, row.answer);
        packet[KickReport::kOfferAt] = row.offer;
        // The packet is processed during the ticks inside Terminates, which reports whether the
        // fatal path was taken.
        Deliver(packet);
        EXPECT_EQ(Terminates([&] { Ticks(2); }), row.fatal);
        // A malformed message changes nothing.
        EXPECT_EQ(client->game.seats.LeaveOnContinue, row.fatal);
        socket.Close();
    }
}

}  // namespace
}  // namespace tw::testing
