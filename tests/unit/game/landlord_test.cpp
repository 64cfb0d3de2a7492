// The call-landlord stage: prompts, the call buttons, the reports, the
// landlord's announcement, the bottom cards and the wild cards.
#include "game/landlord.h"

#include <cmath>

#include "cards/rules/card.h"
#include "game/clocks.h"
#include "platform/pictures.h"
#include "stage_fixture.h"

namespace tw::testing {
namespace {

using protocol::CallStage;

// Helpers read the two CDjiaodizhu buttons as a pair. Face maps a wire card through
// rules::FaceIndexOf to the index that the picture tables are looked up by.
class LandlordTest : public StageFixture {
protected:
    bool CallButtonsUp() {
        return Main("CDjiaodizhu", 0).Visible && Main("CDjiaodizhu", 1).Visible;
    }
    bool CallButtonsDown() {
        return !Main("CDjiaodizhu", 0).Visible && !Main("CDjiaodizhu", 1).Visible;
    }
    int Face(protocol::WireCard card) { return rules::FaceIndexOf(card); }
};

// The deal alone loads the call and give-up pictures, before any prompt arrives.
TEST_F(LandlordTest, ThePicturesOfTheCallButtonsAreThereBeforeAnyPrompt) {
    Dealt();
    EXPECT_EQ(Main("CDjiaodizhu", 0).Picture, game::kCallPicture);
    EXPECT_EQ(Main("CDjiaodizhu", 1).Picture, game::kGiveUpPicture);
}

// Every prompt value opens both buttons, sets AwaitingCall and starts the turn clock at 10 without
// the start clock. Only kAsk reloads the two pictures; prompts 0x01 and 0x02 keep whatever was
// shown.
TEST_F(LandlordTest, APromptOpensTheButtonsAndLoadsTheirPicturesOnlyWhenItSaysSo) {
    struct Row {
        std::uint8_t prompt;
        int callPicture;
        int giveUpPicture;
    };
    // 360 and 361 stand for whatever the buttons showed before.
    for (const Row &row : {Row{CallStage::kAsk, game::kCallPicture, game::kGiveUpPicture},
                           Row{0x01, 360, 361}, Row{0x02, 360, 361}}) {
        SCOPED_TRACE(row.prompt);
        Dealt();
        // The preset pictures make a reload visible as a change.
        Main("CDjiaodizhu", 0).Picture = 360;
        Main("CDjiaodizhu", 1).Picture = 361;
        Receive(CallMessage(1, row.prompt));
        EXPECT_TRUE(CallButtonsUp());
        EXPECT_EQ(Main("CDjiaodizhu", 0).Picture, row.callPicture);
        EXPECT_EQ(Main("CDjiaodizhu", 1).Picture, row.giveUpPicture);
        EXPECT_TRUE(client->game.round.AwaitingCall);
        EXPECT_TRUE(Armed(net::kTurnClock));
        EXPECT_FALSE(Armed(net::kStartClock));
        EXPECT_EQ(Main("Number").Caption, "10");
        socket.Close();
    }
}

// A prompt for another seat leaves the buttons down and AwaitingCall false, and only places the
// clock beside that seat.
TEST_F(LandlordTest, APromptForAnotherSeatOnlyMovesTheClock) {
    Dealt();
    const double scale = client->table.TableScale;
    Receive(CallMessage(2, CallStage::kAsk));
    EXPECT_TRUE(CallButtonsDown());
    EXPECT_FALSE(client->game.round.AwaitingCall);
    EXPECT_EQ(Main("Time_Img").Left, 0);
    // Positions are design coordinates times TableScale, rounded by lround. At a scale of 1.5, 235
    // becomes 352.5 and so 353.
    EXPECT_EQ(Main("Time_Img").Top, std::lround(235 * scale));
    EXPECT_EQ(Main("Number").Caption, "10");
    // Mask 4 is position 2, whose clock stands at the LaiZi panel's left edge.
    Receive(CallMessage(4, CallStage::kAsk));
    EXPECT_EQ(Main("Time_Img").Left, Main("LaiZi").Left);
    EXPECT_TRUE(CallButtonsDown());

    // Nobody asked (byte 6 still names a seat): the clock of the last prompt
    // runs on untouched.
    Second(3);
    // With no seat prompted, the clock of the last prompt keeps counting and stays by position 2:
    // ten minus the three seconds above shows 7.
    Receive(CallMessage(2, 0, 4, CallStage::kPassed));
    EXPECT_TRUE(CallButtonsDown());
    EXPECT_EQ(Main("Number").Caption, "7");
    EXPECT_EQ(Main("Time_Img").Left, Main("LaiZi").Left);
}

// Either button hides the buttons, the clock and ChuPai, marks the call answered and sends one
// CallAnswer for seat mask 1. Called is true for the call button and false for the pass.
TEST_F(LandlordTest, TheCallButtonsAnswerOnceAndStopTheClock) {
    struct Row {
        int index;
        bool called;
    };
    for (const Row &row : {Row{game::kCallButton, true}, Row{game::kPassCall, false}}) {
        SCOPED_TRACE(row.index);
        Dealt();
        Receive(CallMessage(1, CallStage::kAsk));
        Second(2);
        client->forms.ChuPai.Visible = true;
        Click("CDjiaodizhu", row.index);
        EXPECT_TRUE(CallButtonsDown());
        EXPECT_FALSE(Main("Time_Img").Visible);
        EXPECT_FALSE(Main("Number").Visible);
        EXPECT_FALSE(client->forms.ChuPai.Visible);
        EXPECT_FALSE(client->game.round.AwaitingCall);
        EXPECT_TRUE(client->game.round.CallAnswered);
        EXPECT_FALSE(Armed(net::kTurnClock));
        // The click only queues the answer, which leaves with these ticks.
        Ticks(2);
        const std::vector<protocol::Packet> sent = SentPackets();
        ASSERT_EQ(sent.size(), 1u);
        const protocol::CallAnswer answer = protocol::CallAnswer::Decode(sent[0]);
        EXPECT_EQ(answer.SeatMask, 1);
        EXPECT_EQ(answer.Called, row.called);

        // The hidden buttons take no second press, and the turn clock neither
        // answers again nor warns behind the closed prompt.
        Click("CDjiaodizhu", 0);
        Click("CDjiaodizhu", 1);
        Second(15);
        EXPECT_TRUE(SentPackets().empty());
        EXPECT_EQ(Warnings(), 0);
        socket.Close();
    }
}

// Each message either reports the local answer or prompts another seat, and all four close the
// open local prompt. The turn clock it started must not answer afterwards.
TEST_F(LandlordTest, TheServerClosesTheLocalPromptWhenItHasTheAnswerOrAsksAnotherSeat) {
    struct Row {
        const char *name;
        protocol::Packet message;
    };
    const Row rows[] = {
        {"the local pass is reported, position 1 asked",
         CallMessage(2, CallStage::kAsk, 1, CallStage::kPassed)},
        {"the local pass is reported, nobody asked", CallMessage(0, 0, 1, CallStage::kPassed)},
        {"position 2 is asked", CallMessage(4, CallStage::kAsk)},
        {"the local call is reported", CalledMessage(1, 3)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Dealt();
        Receive(CallMessage(1, CallStage::kAsk));
        Second(5);
        Receive(row.message);
        EXPECT_TRUE(CallButtonsDown());
        EXPECT_FALSE(client->game.round.AwaitingCall);
        // The local answer never gets a bubble.
        EXPECT_FALSE(Main("Speak", 0).Visible);
        // Whichever clock runs now, it never answers for the local player.
        Second(15);
        EXPECT_TRUE(SentPackets().empty());
        socket.Close();
    }
}

// Positions 1 and 2 show their pass pictures, and the local seat shows none. Unlike a kick report,
// a pass leaves LastSpeaker at 0 and arms no bubble timer, so the bubble is still up five seconds
// later.
TEST_F(LandlordTest, AnOpponentsPassShowsItsBubbleAndTheLocalPassNone) {
    struct Row {
        int viewPos;
        int bubble;  // resource id, 0 = no bubble
    };
    for (const Row &row : {Row{1, 235}, Row{2, 238}, Row{0, 0}}) {
        SCOPED_TRACE(row.viewPos);
        Dealt();
        Receive(
            CallMessage(0, 0, kMaskOf[static_cast<std::size_t>(row.viewPos)], CallStage::kPassed));
        for (int v = 0; v < 3; ++v) {
            EXPECT_EQ(Main("Speak", v).Visible, row.bubble != 0 && v == row.viewPos) << v;
        }
        if (row.bubble != 0) {
            EXPECT_EQ(Main("Speak", row.viewPos).Picture, row.bubble);
        }
        // The pass neither makes a last speaker nor arms the bubble timer: the
        // bubble stays until a handler hides it.
        EXPECT_EQ(client->game.round.LastSpeaker, 0);
        EXPECT_FALSE(Armed(net::kBubbleTimer));
        Second(5);
        EXPECT_EQ(Main("Speak", row.viewPos).Visible, row.bubble != 0);
        socket.Close();
    }
}

// During a game, kEverybodyPassed ends it. The table is reset, the local hand is emptied and
// hidden along with the fans and the clock, and the open prompt closes.
TEST_F(LandlordTest, EverybodyPassedResetsTheTableOnlyDuringAGame) {
    Dealt();
    Receive(CallMessage(2, CallStage::kAsk));
    Receive(CallMessage(1, CallStage::kEverybodyPassed));
    EXPECT_FALSE(client->game.GameInProgress);
    EXPECT_TRUE(client->game.TableReset);
    EXPECT_EQ(client->game.seats.Hands[0].CardCount, 0);
    EXPECT_FALSE(Main("cardImage0", 0).Visible);
    EXPECT_FALSE(Main("shanImage", 0).Visible);
    EXPECT_FALSE(Main("Time_Img").Visible);
    EXPECT_TRUE(CallButtonsDown());
    EXPECT_FALSE(client->game.round.AwaitingCall);

    // Out of a game the value is a prompt like any other.
    Receive(CallMessage(1, CallStage::kEverybodyPassed));
    // With GameInProgress now false, the same value opens the buttons and starts the clock at 10,
    // like any prompt.
    EXPECT_TRUE(CallButtonsUp());
    EXPECT_TRUE(client->game.round.AwaitingCall);
    EXPECT_EQ(Main("Number").Caption, "10");
}

// The imgDizhu marker goes to a design position per view, scaled and rounded: (130, 610) for the
// local seat, (250, 100) for position 1 and (650, 100) for position 2. The announcement also sets
// base score 3 and multiplier 1, flags only that hand as landlord, hides every bubble, arms the
// bubble timer and opens the wild card panel.
TEST_F(LandlordTest, TheCalledLandlordIsAnnounced) {
    struct Row {
        int viewPos;
        int left;
        int top;
    };
    for (const Row &row : {Row{0, 130, 610}, Row{1, 250, 100}, Row{2, 650, 100}}) {
        SCOPED_TRACE(row.viewPos);
        Dealt();
        const double scale = client->table.TableScale;
        // Position 1's pass puts up its bubble and position 2's is forced up, so the check below
        // also covers bubbles the announcement did not show itself.
        Receive(CallMessage(0, 0, 2, CallStage::kPassed));
        Main("Speak", 2).Visible = true;
        Receive(CalledMessage(kMaskOf[static_cast<std::size_t>(row.viewPos)], 3));
        const game::GameState &game = client->game;
        EXPECT_TRUE(game.round.CallAnswered);
        EXPECT_EQ(game.round.BaseScore, 3);
        EXPECT_EQ(game.round.Multiplier, 1);
        EXPECT_EQ(Main("lblDifen").Caption, "3");
        EXPECT_EQ(Main("lblBeishu").Caption, "1");
        for (const char *name : {"lblDifen", "lblBeishu", "imgDifen", "imgBeishu", "imgDizhu"}) {
            EXPECT_TRUE(Main(name).Visible) << name;
        }
        for (int v = 0; v < 3; ++v) {
            EXPECT_EQ(game.seats.Hands[static_cast<std::size_t>(v)].IsLandlord, v == row.viewPos);
            EXPECT_FALSE(Main("Speak", v).Visible);
        }
        EXPECT_EQ(Main("imgDizhu").Left, std::lround(row.left * scale));
        EXPECT_EQ(Main("imgDizhu").Top, std::lround(row.top * scale));
        EXPECT_EQ(game.round.LastSpeaker, row.viewPos);
        EXPECT_TRUE(Armed(net::kBubbleTimer));

        EXPECT_TRUE(Main("LaiZi").Visible);
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(Main("imgLaizi", i).Visible);
            // Each of the two wild cards shows the CardFaceIds entry at its face index, and the
            // third wild slot stays hidden.
            EXPECT_EQ(Main("imgLaizi", i).Picture,
                      client->table.Pictures.CardFaceIds[static_cast<std::size_t>(
                          Face(game.round.WildCards[static_cast<std::size_t>(i)]))]);
        }
        EXPECT_FALSE(Main("imgLaizi", 2).Visible);
        socket.Close();
    }
}

// Dealt(0) plays a game with no wild cards, so that announcement keeps the LaiZi panel hidden.
// After the next deal, with two wild cards, the panel must come back once the landlord is called.
TEST_F(LandlordTest, TheWildCardPanelShowsAgainAfterAGameWithoutWildCards) {
    Dealt(0);
    Receive(CalledMessage(2, 1));
    EXPECT_FALSE(Main("LaiZi").Visible);
    Receive(Deal(2));
    EXPECT_FALSE(Main("LaiZi").Visible);
    Receive(CalledMessage(2, 1));
    EXPECT_TRUE(Main("LaiZi").Visible);
    EXPECT_TRUE(Main("imgLaizi", 0).Visible);
    EXPECT_TRUE(Main("imgLaizi", 1).Visible);
}

// The local landlord (mask 1) goes from 17 to 20 cards. The imgDipai elements take the bare face
// index as their picture, while hand cards take the CardFaceIds entry.
TEST_F(LandlordTest, TheLocalLandlordTakesTheBottomCardsRaisedAndOnlyOnce) {
    Dealt();
    Receive(CalledMessage(1, 3));
    const int slot0Left = Main("cardImage0", 0).Left;
    Receive(BottomMessage(1));
    const game::HandRecord &hand = client->game.seats.Hands[0];
    ASSERT_EQ(hand.CardCount, 20);
    EXPECT_TRUE(Armed(net::kBubbleTimer));
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(Main("imgDipai", c).Picture, Face(kBottom[static_cast<std::size_t>(c)]));
    }
    // The row of twenty is laid out afresh about the same centre, with the
    // new cards at its right end; the wild cards stand at its left end.
    const double step = 0.22 * Main("cardImage0", 0).Width;
    const double first = hand.PlayAnchor1.X - (20 * 0.11 + 0.39) * 90 * client->table.TableScale;
    // Twenty cards reach further left than seventeen did.
    EXPECT_LT(first, slot0Left);
    for (int k = 0; k < 20; ++k) {
        // Each left is truncated by static_cast, not rounded.
        EXPECT_EQ(Main("cardImage0", k).Left, static_cast<int>(first + k * step));
    }
    // The first card of the sorted hand is a wild card.
    EXPECT_TRUE(rules::IsWild(hand.Cards[0].Code));

    // Checks that every held card is shown with its face picture, and collects those standing
    // above HandTop. Each raised card must be exactly a fifth of its height higher, in integer
    // division, so 20 pixels for a height of 100.
    auto raised = [&] {
        std::vector<protocol::WireCard> codes;
        for (int k = 0; k < hand.CardCount; ++k) {
            const game::CardSlot &card = hand.Cards[static_cast<std::size_t>(k)];
            const platform::Element &picture = Main("cardImage0", card.Slot);
            EXPECT_TRUE(picture.Visible);
            EXPECT_EQ(
                picture.Picture,
                client->table.Pictures.CardFaceIds[static_cast<std::size_t>(Face(card.Code))]);
            if (picture.Top < client->game.HandTop) {
                EXPECT_EQ(picture.Top, client->game.HandTop - picture.Height / 5);
                codes.push_back(card.Code);
            }
        }
        std::sort(codes.begin(), codes.end());
        return codes;
    };
    // Exactly the three bottom cards must be raised; both lists are sorted, so order does not
    // matter.
    std::vector<protocol::WireCard> bottom(kBottom.begin(), kBottom.end());
    std::sort(bottom.begin(), bottom.end());
    EXPECT_EQ(raised(), bottom);

    // A repeated message changes nothing.
    const auto before = Snapshot();
    const auto cards = hand.Cards;
    Receive(BottomMessage(1));
    EXPECT_EQ(hand.CardCount, 20);
    for (int k = 0; k < 20; ++k) {
        EXPECT_EQ(hand.Cards[static_cast<std::size_t>(k)].Code,
                  cards[static_cast<std::size_t>(k)].Code);
    }
    EXPECT_TRUE(Changed(before, Snapshot()).empty());
}

// For each opponent landlord, that stack grows from 17 to 20 while the local hand stays at 17. The
// fan uses BackFanIds entry style × 20 + 19, the last picture of that style's block of twenty, so
// entry 39 for style 1. It is sized from the matching light or dark table and stretched.
TEST_F(LandlordTest, AnOpponentLandlordsStackGrowsByThreeOnce) {
    for (int v = 1; v <= 2; ++v) {
        SCOPED_TRACE(v);
        Dealt();
        const double scale = client->table.TableScale;
        const std::uint8_t mask = kMaskOf[static_cast<std::size_t>(v)];
        Receive(CalledMessage(mask, 2));
        Receive(BottomMessage(mask));
        EXPECT_EQ(client->game.seats.Hands[static_cast<std::size_t>(v)].CardCount, 20);
        EXPECT_EQ(client->game.seats.Hands[0].CardCount, 17);
        const platform::Element &fan = Main("shanImage", v - 1);
        const int style = client->game.round.BackStyle;
        EXPECT_EQ(fan.Picture,
                  client->table.Pictures.BackFanIds[static_cast<std::size_t>(style * 20 + 19)]);
        const platform::PictureSize size =
            (style == 0 ? platform::kLightFanSizes : platform::kDarkFanSizes)[19];
        EXPECT_EQ(fan.Width, std::lround(size.Width * scale));
        EXPECT_EQ(fan.Height, std::lround(size.Height * scale));
        EXPECT_TRUE(fan.Visible);
        EXPECT_TRUE(fan.Stretch);
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(Main("imgDipai", c).Picture, Face(kBottom[static_cast<std::size_t>(c)]));
        }

        // Once per game: neither a repeated message nor one naming another
        // seat with other cards changes anything.
        const auto before = Snapshot();
        Receive(BottomMessage(mask));
        // The other mask is position 2 when position 1 is landlord, and the local seat when
        // position 2 is; the message also carries different cards.
        const std::uint8_t other = kMaskOf[static_cast<std::size_t>(v == 1 ? 2 : 0)];
        Receive(BottomMessage(other, {Card(1), Card(6), Card(7)}));
        EXPECT_EQ(client->game.seats.Hands[0].CardCount, 17);
        EXPECT_EQ(client->game.seats.Hands[1].CardCount, v == 1 ? 20 : 17);
        EXPECT_EQ(client->game.seats.Hands[2].CardCount, v == 2 ? 20 : 17);
        EXPECT_TRUE(Changed(before, Snapshot()).empty());
        socket.Close();
    }
}

// Three more cards on 18 would make 21, so the stack keeps 18 cards and its fan picture.
TEST_F(LandlordTest, AStackNeverGrowsPastTwentyCards) {
    Dealt();
    client->game.seats.Hands[1].CardCount = 18;
    const int fan = Main("shanImage", 0).Picture;
    Receive(BottomMessage(2));
    EXPECT_EQ(client->game.seats.Hands[1].CardCount, 18);
    EXPECT_EQ(Main("shanImage", 0).Picture, fan);
}

TEST_F(LandlordTest, AnInvalidFaceLeavesItsPictureAsItWas) {
    Dealt();
    // Rank 150 of suit 0 names face 150, which is no card but is a picture
    // resource (the send button).
    const protocol::WireCard noCard = rules::MakeCard(60, 0, 150, 1);
    // This face is no card yet has a picture resource, so only the face check keeps it off the
    // table.
    ASSERT_FALSE(rules::IsValidFaceIndex(Face(noCard)));
    ASSERT_TRUE(platform::ResourcePictureSize(Face(noCard)).has_value());

    const int backBefore = Main("imgDipai", 1).Picture;
    client->game.round.WildCards[1] = noCard;
    // 17 marks the picture shown before; the announcement must leave it, while wild slot 0 gets
    // its face.
    Main("imgLaizi", 1).Picture = 17;
    Receive(CalledMessage(4, 2));
    EXPECT_EQ(Main("imgLaizi", 1).Picture, 17);
    EXPECT_EQ(Main("imgLaizi", 0).Picture,
              client->table.Pictures
                  .CardFaceIds[static_cast<std::size_t>(Face(client->game.round.WildCards[0]))]);

    // The invalid middle bottom card leaves that slot's earlier picture, while its neighbours are
    // updated.
    Receive(BottomMessage(4, {kBottom[0], noCard, kBottom[2]}));
    EXPECT_EQ(Main("imgDipai", 0).Picture, Face(kBottom[0]));
    EXPECT_EQ(Main("imgDipai", 1).Picture, backBefore);
    EXPECT_EQ(Main("imgDipai", 2).Picture, Face(kBottom[2]));
}

// Each packet sets one bad value: the top byte of the base score, a byte of a bottom card in the
// announcement or in the points bidding, or a bid of 15 points. Each must take the fatal path
// before anything is applied, so the base score stays 0 and position 1 keeps 17 cards and no
// landlord flag.
TEST_F(LandlordTest, MalformedValuesTakeTheFatalPath) {
    struct Row {
        const char *name;
        protocol::Packet packet;
    };
    protocol::Packet baseScore = CalledMessage(2, 3);
    baseScore[CallStage::kBaseScoreAt] = 0x80;  // big-endian: the top byte
    protocol::Packet bottom = BottomMessage(2);
    bottom[CallStage::kBottomCardsAt + 4 + 3] = 0x80;
    protocol::Packet bidBottom = BidMessage(protocol::PointsBidding::kLandlordKnown, 2);
    bidBottom[protocol::PointsBidding::kBottomCardsAt + 3] = 0x80;
    protocol::Packet bid = BidMessage(protocol::PointsBidding::kReported, 2, 10);
    bid[protocol::PointsBidding::kPointsAt] = 15;
    for (const Row &row :
         {Row{"base score", baseScore}, Row{"bottom card", bottom},
          Row{"bottom card of the bidding", bidBottom}, Row{"a bid of 15 points", bid}}) {
        SCOPED_TRACE(row.name);
        Dealt();
        Deliver(row.packet);
        EXPECT_TRUE(Terminates([&] { Ticks(2); }));
        EXPECT_EQ(client->game.round.BaseScore, 0);
        EXPECT_EQ(client->game.seats.Hands[1].CardCount, 17);
        EXPECT_FALSE(client->game.seats.Hands[1].IsLandlord);
        socket.Close();
    }
}

// A deal closes open prompts of every kind. The call, kick and bid buttons are hidden, the bid
// buttons are also disabled, every awaiting flag and the offer are cleared, ChuPai is hidden and
// both clocks stop.
TEST_F(LandlordTest, TheDealClosesEveryPromptOfAnEarlierGame) {
    Dealt();
    Receive(CallMessage(1, CallStage::kAsk));
    Receive(BidMessage(protocol::PointsBidding::kStarts, 1));
    Receive(KickMessage(1, 1));
    game::GameState &game = client->game;
    game.round.MyTurn = true;
    game.round.AwaitingMyPlay = true;
    client->forms.ChuPai.Visible = true;

    Receive(Deal());
    for (const char *name : {"CDjiaodizhu", "CDOpration"}) {
        EXPECT_FALSE(Main(name, 0).Visible) << name;
        EXPECT_FALSE(Main(name, 1).Visible) << name;
    }
    for (int i = 0; i < game::kBidButtons; ++i) {
        EXPECT_FALSE(Main("btnJiaofen", i).Visible);
        EXPECT_FALSE(Main("btnJiaofen", i).Enabled);
    }
    EXPECT_FALSE(game.round.AwaitingCall);
    EXPECT_FALSE(game.round.CallAnswered);
    EXPECT_EQ(game.round.OfferedKick, 0);
    EXPECT_FALSE(game.round.MyTurn);
    EXPECT_FALSE(game.round.AwaitingMyPlay);
    EXPECT_FALSE(client->forms.ChuPai.Visible);
    EXPECT_FALSE(Armed(net::kTurnClock));
    EXPECT_FALSE(Armed(net::kStartClock));

    // Nothing of the last game is answered, by clock or by a stray press.
    Click("btnJiaofen", 0);
    // A press on a hidden bid button and 25 seconds of clock time must send nothing.
    Second(25);
    EXPECT_TRUE(SentPackets().empty());
}

}  // namespace
}  // namespace tw::testing
