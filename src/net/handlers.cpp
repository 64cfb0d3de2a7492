// The dispatcher's table: which handler answers which message type.
#include "net/handlers.h"

#include "cards/play_display.h"
#include "client/client.h"
#include "game/bidding.h"
#include "game/deal.h"
#include "game/kicks.h"
#include "game/landlord.h"
#include "game/score_sheet.h"
#include "game/table_lifecycle.h"
#include "net/lobby_link.h"
#include "net/login.h"
#include "net/protocol/packet.h"
#include "net/reconnect.h"
#include "net/seats.h"
#include "table/chat.h"

namespace tw::net {

namespace {

// Every handler takes its message decoded: decoding comes first, so a
// malformed Packet changes nothing.
template <typename Message, void (*Handle)(Client &, const Message &)>
void Decoded(Client &client, const protocol::Packet &packet) {
    const Message message = Message::Decode(packet);
    Handle(client, message);
}

// The same for a message that carries text, read through the client's codec.
template <typename Message, void (*Handle)(Client &, const Message &)>
void DecodedText(Client &client, const protocol::Packet &packet) {
    const Message message = Message::Decode(packet, client.gbk);
    Handle(client, message);
}

}  // namespace

PacketHandler HandlerFor(std::uint8_t msgType) {
    switch (msgType) {
        case protocol::kLogin:
            return Decoded<protocol::LoginResult, HandleLoginResult>;
        case protocol::kDeal:
            return Decoded<protocol::Deal, game::HandleDeal>;
        case protocol::kKick:
            return Decoded<protocol::KickReport, game::HandleKick>;
        case protocol::kCallLandlord:
            return Decoded<protocol::CallStage, game::HandleCallStage>;
        case protocol::kPointsBid:
            return Decoded<protocol::PointsBidding, game::HandleBidding>;
        case protocol::kScoreSheet:
            return Decoded<protocol::ScoreSheet, game::HandleScoreSheet>;
        case protocol::kPlayReport:
            return Decoded<protocol::PlayReport, cards::HandlePlayReport>;
        case protocol::kChat:
            return DecodedText<protocol::ChatLine, table::ShowChatLine>;
        case protocol::kReadyOrLeave:
            return Decoded<protocol::SeatQuit, HandleSeatQuit>;
        case protocol::kSeatTaken:
            return DecodedText<protocol::SeatTaken, HandleSeatTaken>;
        case protocol::kSeatLeft:
            return Decoded<protocol::SeatLeft, HandleSeatLeft>;
        case protocol::kRemoved:
            return DecodedText<protocol::Removed, HandleRemoved>;
        case protocol::kReady:
            return Decoded<protocol::ReadyReport, HandleReadyReport>;
        case protocol::kReconnectResult:
            return Decoded<protocol::ReconnectResult, HandleReconnectResult>;
        default:
            return nullptr;
    }
}

void LinkWatchWork(Client &client) {
    // A server that hangs up right after a packet leaves it waiting in the
    // ring when the loss is noticed: whether a game is on is judged once the
    // packets that came before the loss have been handled (the deal starts a
    // game, the score sheet ends one).
    if (client.services.socket.State() != platform::SocketState::Connected &&
        client.net.Recv.Buffered() >= protocol::kPacketSize) {
        client.net.Channels[kLinkWatch].Ticks = 0;
        return;
    }
    if (client.services.socket.State() != platform::SocketState::Connected) {
        if (!client.services.windows.Exists(table::kLobbyCaption)) {
            client.services.desktop.Terminate(0);
        }
        if (!client.game.GameInProgress) {
            game::ReturnToLobby(client);
        } else if (client.net.LoggedIn) {
            client.net.LoggedIn = false;
            Disarm(client.net.Channels[kLinkWatch]);
            client.net.Channels[kLinkWatch].Ticks = 0;
            LoadReconnectController(client);
        }
    }
    client.net.Channels[kLinkWatch].Ticks = 0;
}

}  // namespace tw::net
