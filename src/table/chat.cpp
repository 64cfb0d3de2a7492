// Chat at the table.
#include "table/chat.h"

#include "client/client.h"
#include "client/texts.h"
#include "game/game_state.h"
#include "net/send_queue.h"
#include "platform/text_codec.h"
#include "table/chat_text.h"
#include "table/picture_tables.h"

namespace tw::table {
namespace {

// Tool-button pictures of the chat button.
constexpr int kChatButtonPicture = 2;
// While the chat button blinks it alternates between this lit picture and kChatButtonPicture.
constexpr int kChatButtonLitPicture = 3;
// The chat button's index in the AnNiu group, the button ChatBlinkWork repaints.
constexpr int kChatButton = 1;

// The key codes of Alt and C, matched against the key code Talk_Text1_KeyDown receives.
constexpr int kAltKey = 18;
constexpr int kCKey = 67;

// Where the history window opens, as parts of the table window's size.
constexpr double kTalkTop = 0.66;
constexpr double kTalkLeft = 0.3;
// ToggleTalk uses this smaller placement when TableScale is below 1.0; ShowTalkByKey always uses
// the larger one.
constexpr double kSmallTalkTop = 0.6;
constexpr double kSmallTalkLeft = 0.27;

platform::Element &History(Client &client) {
    return client.forms.Talk("Text1");
}

// TopIndex goes to the last line so the newest line is in view; an empty list is left alone
// because the index would be -1.
void ScrollToLast(platform::Element &list) {
    if (!list.Lines.empty()) {
        list.TopIndex = static_cast<int>(list.Lines.size()) - 1;
    }
}

// Moves the input line into the next chat Packet and queues it (an empty
// line queues nothing).
void SendChatLine(Client &client) {
    platform::Element &input = client.forms.MainForm("Chat");
    // The packet is encoded with an empty text field; the typed words are kept in PendingChatText
    // rather than in the packet.
    const protocol::Packet packet =
        protocol::ChatLine{game::OwnSeatMask(client.game), {}}.Encode(client.gbk);
    client.table.PendingChatText = input.Caption;
    input.Caption.clear();
    net::SendPacket(client, packet);
}

// The two-line ticker: the newest line below, the one before above it.
void PutOnTicker(Client &client, const std::string &line) {
    platform::Element &previous = client.forms.MainForm("Sysmsg", 0);
    platform::Element &newest = client.forms.MainForm("Sysmsg", 1);
    // Both empty: the line goes to the upper box. Upper filled, lower empty: it goes below. Both
    // filled: the lower line moves up and the new line takes the lower box.
    if (newest.Lines.empty()) {
        platform::Element &target = previous.Lines.empty() ? previous : newest;
        target.Lines = {line};
        target.TopIndex = 0;
        return;
    }
    previous.Lines = {newest.Lines.front()};
    previous.TopIndex = 0;
    newest.Lines = {line};
    newest.TopIndex = 0;
}

void ShowTalkAt(Client &client, double top, double left) {
    platform::Form &talk = client.forms.Talk;
    const platform::Form &main = client.forms.MainForm;
    // The fraction of the main window is truncated, e.g. 0.66 of a 600-high window gives 396.
    talk.Top = static_cast<int>(top * main.Height);
    talk.Left = static_cast<int>(left * main.Width);
    talk.Topmost = true;
    talk.Visible = true;
}

void HideTalk(Client &client) {
    client.forms.Talk.Visible = false;
}

// Alt then C in the history window closes it; any other key starts over.
void Talk_Text1_KeyDown(Client &client, int keyCode) {
    TableState &table = client.table;
    if (keyCode == kAltKey) {
        table.TalkAltSeen = true;
    } else if (keyCode == kCKey) {
        table.TalkCSeen = true;
    } else {
        table.TalkAltSeen = false;
        table.TalkCSeen = false;
    }
    // Neither key clears the other's flag, so C then Alt also completes the chord; both flags are
    // reset before hiding so the next chord starts fresh.
    if (table.TalkAltSeen && table.TalkCSeen) {
        table.TalkAltSeen = false;
        table.TalkCSeen = false;
        HideTalk(client);
    }
}

}  // namespace

void WireChat(Client &client) {
    platform::Form &main = client.forms.MainForm;
    // Key presses reach Chat_KeyPress only while the Chat input has the focus.
    main.OnKeyPress([&client](platform::Element *focus, int keyAscii) {
        if (focus != nullptr && focus->Name == "Chat") {
            Chat_KeyPress(client, keyAscii);
        }
    });
    main.OnClick("Lbchat", [&client](platform::Element &) { ToggleTalk(client); });

    platform::Form &talk = client.forms.Talk;
    talk.RouteEvents();
    talk.OnClick("Label1", [&client](platform::Element &) { HideTalk(client); });
    // The history list is the window's only control: its keys are the window's.
    talk.OnKeyDown(
        [&client](platform::Element *, int keyCode, int) { Talk_Text1_KeyDown(client, keyCode); });
}

void Chat_KeyPress(Client &client, int keyAscii) {
    const platform::TimeOfDay now = client.services.clock.LocalTime();
    // The draws generator is reseeded on every key press, Return or not, with the seconds since
    // midnight, e.g. 10:05:30 gives 36330.
    client.draws.seed(
        static_cast<std::minstd_rand::result_type>(now.Hour * 3600 + now.Minute * 60 + now.Second));
    platform::Element &history = History(client);
    // The history is emptied once it exceeds kHistoryLimit lines. This happens before the key is
    // looked at, and the scroll position and selection are reset with it.
    if (history.Lines.size() > kHistoryLimit) {
        history.Lines.clear();
        history.TopIndex = 0;
        history.ListIndex = -1;
    }
    // Spectators and keys other than Return end here, so nothing is sent.
    if (keyAscii != platform::key::Return || client.net.Command.Spectator) {
        return;
    }
    // ChatReady is cleared by each send and set again only when TimerChat fires, which limits how
    // often lines can go out.
    if (client.table.ChatReady) {
        client.table.ChatReady = false;
        client.timers.TimerChat->SetEnabled(true);
        SendChatLine(client);
        return;
    }
    platform::Element &input = client.forms.MainForm("Chat");
    // A Return pressed too soon discards the typed line and shows the too-fast notice; an empty
    // input shows nothing.
    if (!input.Caption.empty()) {
        history.Lines.emplace_back(texts::kSendingTooFast);
        input.Caption.clear();
        ScrollToLast(history);
    }
}

void TimerChat_Timer(Client &client) {
    // The timer fires once per send: it turns itself off and reopens the gate.
    client.timers.TimerChat->SetEnabled(false);
    client.table.ChatReady = true;
}

void SendChatButton_Click(Client &client) {
    SendChatLine(client);
}

void ToggleTalk(Client &client) {
    if (client.forms.Talk.Visible) {
        HideTalk(client);
    } else if (client.table.TableScale < 1.0) {
        ShowTalkAt(client, kSmallTalkTop, kSmallTalkLeft);
    } else {
        ShowTalkAt(client, kTalkTop, kTalkLeft);
    }
}

void ShowTalkByKey(Client &client) {
    ShowTalkAt(client, kTalkTop, kTalkLeft);
}

void ShowChatLine(Client &client, const protocol::ChatLine &chat) {
    platform::Element &history = History(client);
    // The low four bits of SeatMask name the speaking seat, e.g. 0x12 gives seat 2; 0 marks a line
    // from the server.
    const int speaker = chat.SeatMask & 0x0F;
    if (speaker == 0) {
        // The server's own line: shown whole, unfiltered, without a blink.
        AddWrappedLines(history, chat.Text, kHistoryWidth, client.gbk);
        ScrollToLast(history);
        PutOnTicker(client, chat.Text);
        return;
    }
    const int viewPos = game::ViewPosOfSeat(client.game, static_cast<std::uint32_t>(speaker));
    std::string line;
    // View position 0 is the user's own seat.
    if (viewPos == 0) {
        line = texts::kYouSay + chat.Text;
    } else {
        const game::PlayerInfo &player =
            client.game.seats.Players[static_cast<std::size_t>(viewPos)];
        line = "[" + player.Title + "]" + player.Nickname + texts::kSays + chat.Text;
    }
    // The filter runs over the whole line, nickname included.
    line = FilterChatText(std::move(line));
    AddWrappedLines(history, line, kHistoryWidth, client.gbk);
    ScrollToLast(history);
    // The ticker shows only the first kTickerLength characters of the filtered line.
    PutOnTicker(client, platform::Utf8Left(line, kTickerLength));
    // Only lines from other players make the chat button blink.
    if (viewPos != 0) {
        client.table.ChatBlinkCount = kBlinkSteps;
        net::Arm(client.net.Channels[net::kChatBlink]);
    }
}

void ChatBlinkWork(Client &client) {
    platform::Element &button = client.forms.MainForm("AnNiu", kChatButton);
    const auto &pictures = client.table.Pictures.ToolButtonIds;
    std::int16_t &count = client.table.ChatBlinkCount;
    // Each tick uses one step: even counts show the lit picture and odd counts the normal one. At
    // zero the normal picture is restored and the channel stops.
    if (count > 0) {
        LoadTablePicture(button, pictures,
                         count % 2 == 0 ? kChatButtonLitPicture : kChatButtonPicture);
        --count;
        return;
    }
    LoadTablePicture(button, pictures, kChatButtonPicture);
    net::TickChannel &channel = client.net.Channels[net::kChatBlink];
    net::Disarm(channel);
    // Ticks is reset so that a later Arm starts counting from zero.
    channel.Ticks = 0;
}

void ResetTalkWindow(Client &client) {
    // Only the history list is emptied; the two ticker lines keep their text.
    client.forms.Talk("Text1").Lines.clear();
}

}  // namespace tw::table
