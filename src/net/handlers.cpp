// The dispatcher's table: which handler answers which message type.
#include "net/handlers.h"

#include "client/client.h"
#include "game/deal.h"
#include "net/lobby_link.h"
#include "net/login.h"
#include "net/protocol/packet.h"
#include "net/reconnect.h"
#include "net/seats.h"

namespace tw::net {

namespace {

// Messages whose handling belongs to the game flow, the plays and chat; they are taken off the wire
// (and give the session tag) and otherwise left alone until those parts of the table are in place.
void Unhandled(Client &) {}

}  // namespace

PacketHandler HandlerFor(std::uint8_t msgType) {
    switch (msgType) {
        case protocol::kLogin:
            return HandleLoginResult;
        case protocol::kDeal:
            return game::HandleDeal;
        case protocol::kKick:
        case protocol::kCallLandlord:
        case protocol::kPointsBid:
        case protocol::kPlayReport:
        case protocol::kScoreSheet:
        case protocol::kChat:
            return Unhandled;
        case protocol::kReadyOrLeave:
            return HandleSeatQuit;
        case protocol::kSeatTaken:
            return HandleSeatTaken;
        case protocol::kSeatLeft:
            return HandleSeatLeft;
        case protocol::kRemoved:
            return HandleRemoved;
        case protocol::kReady:
            return HandleReadyReport;
        case protocol::kReconnectResult:
            return HandleReconnectResult;
        default:
            return nullptr;
    }
}

void ChatBlinkWork(Client &client) {
    client.net.Channels[kChatBlink].Ticks = 0;
}

void TurnClockWork(Client &client) {
    client.net.Channels[kTurnClock].Ticks = 0;
}

void StartClockWork(Client &client) {
    client.net.Channels[kStartClock].Ticks = 0;
}

void BubbleTimerWork(Client &client) {
    client.net.Channels[kBubbleTimer].Ticks = 0;
}

void LinkWatchWork(Client &client) {
    if (client.services.socket.State() != platform::SocketState::Connected) {
        if (!client.services.windows.Exists(table::kLobbyCaption)) {
            client.services.desktop.Terminate(0);
        }
        if (!client.game.GameInProgress) {
            ReturnToLobby(client);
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
