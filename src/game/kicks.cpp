// Kick offers, answers and their markers.
#include "game/kicks.h"

#include <string>

#include "client/client.h"
#include "game/clocks.h"
#include "game/prompts.h"
#include "net/send_queue.h"
#include "table/layout.h"
#include "table/picture_tables.h"

namespace tw::game {

namespace {

// The highest answer byte: a kick of the last level.
constexpr std::uint8_t kHighestAnswer = 16;

// Picture table entries.
int KickBubble(int viewPos, int level) {
    // The entries step by two per level, and viewPos is added on top, e.g. viewPos 1 at level 2
    // gives 2 + 1 + 17 = 20.
    return 2 * (level - 1) + viewPos + 17;
}  // ExtraIds
int KickMarker(int level) {
    return level + 11;
}  // ExtraIds
// Level 1 gives entry 0 and level 2 gives entry 2.
int KickButton(int level) {
    return 2 * level - 2;
}  // ExtraIds
constexpr int kDeclinePicture = 6;  // PlayButtonIds

// Shows one seat's kick answer. The bubble level is HighBit(answer - 1) + 1 and the marker level
// is HighBit(answer), e.g. answer 4 gives bubble level 2 and marker entry 13.
void ShowAnswer(Client &client, int viewPos, std::uint8_t answer) {
    platform::Form &main = client.forms.MainForm;
    const table::PictureTables &pictures = client.table.Pictures;
    // The speaker changes first, so the previous speaker's bubble is hidden before this one shows.
    ChangeSpeaker(client, viewPos);
    ArmBubbleTimer(client);
    if (viewPos > 0) {
        ShowSpeechBubble(client, viewPos,
                         answer == protocol::kKickDeclined
                             ? table::PictureId(pictures.BubbleIds, PassBubble(viewPos))
                             : table::PictureId(pictures.ExtraIds,
                                                KickBubble(viewPos, HighBit(answer - 1u) + 1)));
    }
    // Only answers above kKickDeclined leave a marker; a decline shows just its bubble.
    if (answer > protocol::kKickDeclined) {
        platform::Element &marker = main("CDjiaopai", viewPos);
        table::LoadTablePicture(marker, pictures.ExtraIds, KickMarker(HighBit(answer)));
        marker.Visible = true;
    }
    if (viewPos == 0) {
        // The server has the local answer: the offer is over.
        CloseKickOffer(client);
    }
}

}  // namespace

void HandleKick(Client &client, const protocol::KickReport &report) {
    GameState &game = client.game;
    const int reported = ViewPosOfSeat(client.game, report.ReportedSeatMask);
    // The answer byte of an opponent above 16 ends handling with MalformedPacket before anything
    // is shown.
    if (report.Answer > kHighestAnswer && reported > 0) {
        throw protocol::MalformedPacket("a kick answer of " + std::to_string(report.Answer));
    }
    game.seats.LeaveOnContinue = false;
    if (report.Answer != 0) {
        ShowAnswer(client, reported, report.Answer);
    }
    // The answer above shows whatever happens next. The offer buttons open only for a nonzero
    // level whose seat mask (low three bits) is the local one.
    if (report.OfferLevel == 0 || (report.OfferSeatMask & 7) != OwnSeatMask(client.game)) {
        return;
    }
    platform::Form &main = client.forms.MainForm;
    // ExpireTurnClock reads OfferedKick to decline on time-out, and CDOpration_Click builds the
    // answer from it.
    game.round.OfferedKick = report.OfferLevel;
    table::LoadTablePicture(main("CDOpration", kMakeKick), client.table.Pictures.ExtraIds,
                            KickButton(game.round.OfferedKick));
    table::LoadTablePicture(main("CDOpration", kDeclineKick), client.table.Pictures.PlayButtonIds,
                            kDeclinePicture);
    main("CDOpration", kMakeKick).Visible = true;
    main("CDOpration", kDeclineKick).Visible = true;
    StartCountdown(client, 0, kKickSeconds, Clock::Turn);
}

void CDOpration_Click(Client &client, int index) {
    client.forms.ChuPai.Visible = false;
    if (!client.net.LoggedIn) {
        return;
    }
    GameState &game = client.game;
    HideCountdown(client);
    StopClock(client, Clock::Start);
    // The turn clock too: left running it would answer a closed offer's
    // successor or warn behind it.
    StopClock(client, Clock::Turn);
    game.round.AwaitingCall = false;
    // The level is copied before CloseKickOffer runs, and the answer is built from this copy.
    const int offered = game.round.OfferedKick;
    CloseKickOffer(client);
    // Any other index closes the offer and sends nothing.
    if (index != kMakeKick && index != kDeclineKick) {
        return;
    }
    std::uint8_t answer = protocol::kKickDeclined;
    if (index == kMakeKick) {
        // A level outside 1..kMaxKickLevel sends answer byte 0.
        answer = offered >= 1 && offered <= protocol::kMaxKickLevel
                     ? protocol::KickAnswerByte(offered)
                     : std::uint8_t{0};
    }
    net::SendPacket(client, protocol::KickAnswer{OwnSeatMask(client.game), answer}.Encode());
}

void WireKickButtons(Client &client) {
    client.forms.MainForm.OnClick("CDOpration", [&client](platform::Element &button) {
        CDOpration_Click(client, button.Index);
    });
}

}  // namespace tw::game
