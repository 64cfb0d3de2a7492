// Points bidding: 10, 20 or 30 points in turn, or pass.
#include "game/bidding.h"

#include <string>

#include "client/client.h"
#include "game/clocks.h"
#include "game/landlord.h"
#include "game/prompts.h"
#include "net/send_queue.h"
#include "sound/sound.h"
#include "table/layout.h"
#include "table/picture_tables.h"

namespace tw::game {

namespace {

constexpr int kPointsStep = 10;

// BubbleIds entries: a bid of 10 or 20 points or a pass of an opponent, and
// "I am the landlord".
int BidBubble(int viewPos, int points) {
    return 12 + 3 * viewPos + points / kPointsStep - 1;
}
int LandlordBubble(int viewPos) {
    return 4 * viewPos + 3;
}

void ShowBubble(Client &client, int viewPos, int entry) {
    ShowSpeechBubble(client, viewPos, table::PictureId(client.table.Pictures.BubbleIds, entry));
}

// Offers the bids above the highest so far, and always the pass.
void OpenBidPrompt(Client &client, int above) {
    platform::Form &main = client.forms.MainForm;
    for (int i = 0; i < kBidButtons; ++i) {
        if (i == kPassBid || (i + 1) * kPointsStep > above) {
            platform::Element &button = main("btnJiaofen", i);
            button.Visible = true;
            button.Enabled = true;
        }
    }
    StartCountdown(client, 0, kBidSeconds, Clock::Start);
    client.game.round.AwaitingCall = true;
}

void LandlordKnown(Client &client, const protocol::PointsBidding &bidding) {
    const int landlord = ViewPosOfSeat(client.game, bidding.SeatMask & 7);
    client.game.round.CallAnswered = true;
    ShowStakes(client);
    AnnounceLandlord(client, landlord);
    AddBottomCards(client, landlord, bidding.BottomCards);
    if (landlord > 0) {
        ShowBubble(client, landlord, LandlordBubble(landlord));
        if (client.sound.SoundAvailable()) {
            sound::PlayVoice(client, landlord, sound::kLandlordLine);
        }
        ArmBubbleTimer(client);
        ChangeSpeaker(client, landlord);
    }
    ShowWildCards(client);
}

void BidReported(Client &client, const protocol::PointsBidding &bidding) {
    GameState &game = client.game;
    const int bidder = ViewPosOfSeat(client.game, bidding.SeatMask & 7);
    const int points = bidding.Points;
    if (points != 0) {
        if (bidder > 0) {
            // No bubble says 30 points: the highest bid makes its bidder
            // the landlord at once, and says so.
            ShowBubble(client, bidder,
                       points == 30 ? LandlordBubble(bidder) : BidBubble(bidder, points));
        }
        if (client.sound.SoundAvailable()) {
            sound::PlayVoice(client, bidder, "0" + std::to_string(points / kPointsStep));
        }
    } else if (bidder > 0) {
        ShowBubble(client, bidder, PassBubble(bidder));
        sound::PlayEffect(client, sound::kPassEffect);
    }
    ArmBubbleTimer(client);
    ChangeSpeaker(client, bidder);

    const int next = (bidder + 2) % 3;
    if (next > 0) {
        StartCountdown(client, next, kBidSeconds, Clock::Turn);
    } else if (!game.round.CallAnswered) {
        OpenBidPrompt(client, game.round.BaseScore);
    } else {
        // Shown where the clock last stood, with no clock to run it.
        ShowCountdownFrom(client, kBidSeconds);
    }
}

}  // namespace

void HandleBidding(Client &client, const protocol::PointsBidding &bidding) {
    GameState &game = client.game;
    // Whatever this message says, the local bid prompt is over unless it
    // asks again below: no bid button may stay live into the game.
    CloseBidPrompt(client);
    StopClock(client, Clock::Start);
    StopClock(client, Clock::Turn);
    if (bidding.Phase != protocol::PointsBidding::kStarts &&
        game.round.BaseScore < bidding.Points) {
        game.round.BaseScore = bidding.Points;
    }
    switch (bidding.Phase) {
        case protocol::PointsBidding::kLandlordKnown:
            LandlordKnown(client, bidding);
            break;
        case protocol::PointsBidding::kStarts: {
            const int first = ViewPosOfSeat(client.game, bidding.SeatMask & 15);
            if (first == 0) {
                OpenBidPrompt(client, 0);
            } else {
                StartCountdown(client, first, kBidSeconds, Clock::Turn);
            }
            break;
        }
        case protocol::PointsBidding::kReported:
            BidReported(client, bidding);
            break;
        default:
            break;
    }
    for (PlayerInfo &player : client.game.seats.Players) {
        player.VoiceByte = player.Gender != 0 ? 3 : 2;
    }
}

void btnJiaofen_Click(Client &client, int index) {
    if (!client.net.LoggedIn || index < 0 || index >= kBidButtons) {
        return;
    }
    client.game.round.AwaitingCall = false;
    HideCountdown(client);
    StopClock(client, Clock::Start);
    const auto points =
        static_cast<std::uint8_t>(index == kPassBid ? 0 : (index + 1) * kPointsStep);
    net::SendPacket(client, protocol::PointsBid{OwnSeatMask(client.game), points}.Encode());
    CloseBidPrompt(client);
}

void WireBidButtons(Client &client) {
    client.forms.MainForm.OnClick("btnJiaofen", [&client](platform::Element &button) {
        btnJiaofen_Click(client, button.Index);
    });
}

}  // namespace tw::game
