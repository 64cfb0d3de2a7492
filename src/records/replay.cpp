// The replay of a logged game on a client of its own.
#include "records/replay.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <span>

#include "cards/hand_display.h"
#include "cards/play_submission.h"
#include "cards/rules/card.h"
#include "cards/rules/play_message.h"
#include "cards/seat_view.h"
#include "client/client.h"
#include "game/bidding.h"
#include "game/clocks.h"
#include "game/game_state.h"
#include "game/kicks.h"
#include "game/landlord.h"
#include "net/protocol/bidding_messages.h"
#include "net/protocol/kick_messages.h"
#include "net/protocol/play_messages.h"
#include "net/protocol/score_messages.h"
#include "net/pump.h"
#include "net/startup.h"
#include "platform/virtual_clock.h"
#include "records/replay_table.h"
#include "table/picture_tables.h"
#include "table/tool_buttons.h"

namespace tw::records {

namespace {

using platform::Milliseconds;

// The heartbeat of the replayed client, as in the live one.
constexpr Milliseconds kTick{50};
// A replay that needs longer than this beyond the log's own time to reach
// a tick is stuck (a table that no longer ticks).
constexpr Milliseconds kStuckLimit{600000};
// Ticks the start-up may take to send its login.
constexpr int kStartUpTicks = 40;
// No folder can be made under a file: the replayed client's records file
// and anything else it would keep in its state folder go nowhere.
constexpr const char *kNowhere = "/dev/null/tarnwick-replay";

// Connected at once, to nobody: what the client writes is dropped.
class ReplaySocket final : public platform::Socket {
public:
    // Events are never raised, so the client sees no incoming data from this socket; logged
    // Packets are pushed into its receive buffer directly.
    void SetEvents(platform::SocketEvents) override {}
    void Connect(const std::string &, std::uint16_t) override {
        // Connecting only flips the state, so the start-up sees an immediate connection.
        state_ = platform::SocketState::Connected;
    }
    void Close() override { state_ = platform::SocketState::Closed; }
    platform::SocketState State() const override { return state_; }
    // Everything the replayed client sends is dropped; the logged answers matter only as the input
    // RunRecord gives again.
    void Send(std::span<const std::uint8_t>) override {}

private:
    platform::SocketState state_ = platform::SocketState::Closed;
};

// A game hall that is always there and answers nothing.
class ReplayWindows final : public platform::WindowMessages {
public:
    bool Exists(const std::string &) override { return true; }
    void Post(const std::string &, const platform::WindowMessage &) override {}
    std::optional<std::uint32_t> Send(const std::string &,
                                      const platform::WindowMessage &) override {
        // Every sent window message gets a reply of 0 rather than no reply.
        return 0u;
    }
    bool Listen(const std::string &, platform::WindowProcedure) override { return true; }
    void StopListening(const std::string &) override {}
};

// Takes every sound and plays none; available exactly when the logged
// client's device was, so that the table draws its chances the same way.
class ReplaySound final : public platform::SoundDevice {
public:
    explicit ReplaySound(bool available) : available_(available) {}
    bool Available() const override { return available_; }
    // Playing reports success exactly when the device is available, as the logged client's device
    // did.
    bool Play(const std::string &, bool) override { return available_; }
    void Stop() override {}
    void SetVolume(int) override {}

private:
    bool available_;
};

class ReplayDesktop final : public platform::Desktop {
public:
    // Keeps a reference to the options, so they must outlive the desktop.
    explicit ReplayDesktop(const ReplayOptions &options) : options_(options) {}
    void MessageBox(const std::string &, const std::string &) override {}
    void OpenWebPage(const std::string &) override {}
    bool AcquireInstanceLock() override { return true; }
    platform::ScreenSize Screen() const override { return options_.Screen; }
    std::string ProgramFolder() const override { return kNowhere; }
    std::string StateFolder() const override { return kNowhere; }
    std::string ConfigFolder() const override {
        return options_.ConfigFolder.empty() ? kNowhere : options_.ConfigFolder;
    }
    // Termination becomes an exception; Rebuild and RunRecord catch it and end the replay instead
    // of exiting the process.
    [[noreturn]] void Terminate(int exitCode) override {
        throw platform::TerminateRequest{exitCode};
    }

private:
    const ReplayOptions &options_;
};

// Pages are not loaded again: every pane shows its picture.
class ReplayWebPanes final : public platform::WebPanes {
public:
    void SetEvents(platform::WebPaneEvents events) override { events_ = std::move(events); }
    // Each navigation only records the pane's name; Settle reports it as failed later.
    void Navigate(platform::Element &pane, const std::string &) override {
        failed_.push_back(pane.Name);
    }
    // Reports the navigations as failed, later than Navigate, as a pane does.
    void Settle() {
        // The queue is swapped out first, so a handler that navigates again queues for the next
        // Settle instead of changing the list being walked.
        std::vector<std::string> failed;
        failed.swap(failed_);
        for (const std::string &pane : failed) {
            if (events_.NavigateError) {
                events_.NavigateError(pane);
            }
        }
    }

private:
    platform::WebPaneEvents events_;
    std::vector<std::string> failed_;
};

std::string Field(std::string text) {
    // Removes '$' so that a login id or location cannot add fields to the '$'-separated command
    // line built in Rebuild.
    std::erase(text, '$');
    return text;
}

std::uint32_t CardId(std::uint32_t code) {
    // Card identity without the rest of the code, used to match logged card ids against hand cards
    // and bottom cards.
    return static_cast<std::uint32_t>(rules::CardIdOf(static_cast<rules::CardCode>(code)));
}

void Mix(std::uint64_t &hash, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        // Folds the value's eight bytes, lowest first, into the hash by xor and then
        // multiplication by a fixed constant.
        hash = (hash ^ ((value >> (8 * i)) & 0xFF)) * 1099511628211ull;
    }
}

void Mix(std::uint64_t &hash, const std::string &text) {
    // The length goes in before the bytes, so "ab" then "c" hashes differently from "a" then "bc".
    Mix(hash, text.size());
    for (const char c : text) {
        Mix(hash, static_cast<std::uint8_t>(c));
    }
}

void MixForm(std::uint64_t &hash, const platform::Form &form) {
    // A hidden form adds only its 0 flag, and a hidden element likewise, so changes to anything
    // not shown never change the fingerprint and make no step.
    Mix(hash, form.Visible ? 1 : 0);
    if (!form.Visible) {
        return;
    }
    for (const platform::Element &e : form.Elements()) {
        Mix(hash, e.Visible ? 1 : 0);
        if (!e.Visible) {
            continue;
        }
        for (const int value : {e.Left, e.Top, e.Width, e.Height, e.Picture, e.FontSize, e.ZOrder,
                                e.Faded ? 1 : 0, e.Enabled ? 1 : 0}) {
            Mix(hash, static_cast<std::uint64_t>(value));
        }
        Mix(hash, e.ForeColor);
        Mix(hash, e.Caption);
        for (const std::string &line : e.Lines) {
            Mix(hash, line);
        }
    }
}

void CopyForm(const platform::Form &from, platform::Form &to) {
    to.Caption = from.Caption;
    to.Left = from.Left;
    to.Top = from.Top;
    to.Width = from.Width;
    to.Height = from.Height;
    to.Visible = from.Visible;
    to.State = from.State;
    to.Enabled = from.Enabled;
    to.Topmost = from.Topmost;
    to.Opacity = from.Opacity;
    to.BackColor = from.BackColor;
    to.FrontRequests = from.FrontRequests;
    // Elements missing from the target are added; elements found only in the target are left as
    // they are.
    for (const platform::Element &element : from.Elements()) {
        platform::Element &copy = to.Has(element.Name, element.Index)
                                      ? to(element.Name, element.Index)
                                      : to.Add(element.Name, element.Index, element.Kind);
        copy = element;
    }
}

}  // namespace

// The replayed client's fake platform; For hands the same objects to every client built from it,
// together with that client's command line.
class ReplayServices {
public:
    ReplayServices(const ReplayOptions &options, bool soundAvailable)
        : sound(soundAvailable), desktop(options) {}

    platform::Services For(std::string commandLine) {
        return {clock,    socket,     windows,
                sound,    desktop,    webPanes,
                logFiles, statistics, std::move(commandLine)};
    }

    // Time moves only when the replay calls RunNext, so a replay runs as fast as the client's work
    // allows.
    platform::VirtualClock clock;
    ReplaySocket socket;
    ReplayWindows windows;
    ReplaySound sound;
    ReplayDesktop desktop;
    ReplayWebPanes webPanes;
    // The replayed table logs nothing and opens no replay of its own.
    platform::DiskGameLogFiles logFiles;
    // The replayed games are not the player's: they stay out of the store.
    platform::MemoryStatisticsStore statistics;
};

Replay::Replay(GameLog log, ReplayOptions options)
    : log_(std::move(log)),
      options_(std::move(options)),
      display_(std::make_unique<table::Forms>()) {
    AddOpenWildFrames(display_->MainForm);
    // First pass, reading the log without running a client: the revealed hands from the score
    // sheets and the landlord's bottom cards.
    for (const GameLogRecord &record : log_.Records) {
        const std::uint8_t msgType = record.Packet[protocol::kMsgTypeAt];
        if (record.Kind == RecordKind::Context) {
            continue;
        }
        try {
            if (record.Kind == RecordKind::Received && msgType == protocol::kScoreSheet) {
                const protocol::ScoreSheet sheet = protocol::ScoreSheet::Decode(record.Packet);
                // Cleared at each sheet, so the last sheet in the log gives the two revealed
                // hands.
                revealed_.clear();
                for (std::size_t h = 0; h < 2; ++h) {
                    std::vector<std::uint32_t> cards(sheet.RevealedCards[h].begin(),
                                                     sheet.RevealedCards[h].end());
                    revealed_.emplace_back(sheet.RevealedSeatMasks[h], std::move(cards));
                }
            } else if (record.Kind == RecordKind::Received && msgType == protocol::kCallLandlord) {
                const protocol::CallStage stage = protocol::CallStage::Decode(record.Packet);
                // Either the call stage that carries the bottom cards or the points bidding that
                // names the landlord gives them; a later record overwrites an earlier one.
                if (stage.BottomCardMessage) {
                    std::copy(stage.BottomCards.begin(), stage.BottomCards.end(),
                              bottomCards_.begin());
                    bottomKnown_ = true;
                }
            } else if (record.Kind == RecordKind::Received && msgType == protocol::kPointsBid) {
                const protocol::PointsBidding bidding =
                    protocol::PointsBidding::Decode(record.Packet);
                if (bidding.Phase == protocol::PointsBidding::kLandlordKnown) {
                    std::copy(bidding.BottomCards.begin(), bidding.BottomCards.end(),
                              bottomCards_.begin());
                    bottomKnown_ = true;
                }
            }
        } catch (const std::exception &) {
            // A Packet the table refuses is refused again when it is replayed.
        }
    }

    // One run through the whole log finds the Packets that change the table.
    Rebuild();
    // Fingerprint of the table once the context has been applied; a step is counted only when a
    // received record changes it.
    std::uint64_t before = Fingerprint();
    while (next_ < log_.Records.size() && !ended_) {
        const std::size_t index = next_;
        // The landlord's opening lead comes as a pass that is no move.
        const bool firstPlay = client_->cards.plays.FirstPlay;
        // The multiplier before the move, at least 1, kept for the decision's earlier view.
        const std::int64_t multiplier = std::max(1, client_->game.round.Multiplier);
        RunRecord(index);
        const GameLogRecord &record = log_.Records[index];
        // Sent records never make a step; only what the table received can change it.
        if (record.Kind != RecordKind::Received) {
            continue;
        }
        const std::uint64_t after = Fingerprint();
        if (after != before) {
            steps_.push_back({index, record.Milliseconds});
        }
        before = after;
        if (record.Packet[protocol::kMsgTypeAt] == protocol::kPlayReport) {
            try {
                const protocol::PlayReport report = protocol::PlayReport::Decode(record.Packet);
                // A report of zero cards while FirstPlay was set is the opening lead and is not
                // listed as a move.
                if (report.Count != 0 || !firstPlay) {
                    moves_.push_back(
                        MoveOf(*client_, report, std::max(1, static_cast<int>(steps_.size()))));
                    RememberDecision(multiplier);
                }
            } catch (const std::exception &) {
                // The table refused it too: no move.
            }
        }
    }
    // Past every step: the first GoTo starts afresh.
    current_ = static_cast<int>(steps_.size()) + 1;
    // With no steps, GoTo clamps this to 0.
    GoTo(1);
}

Replay::~Replay() = default;

void Replay::RememberDecision(std::int64_t multiplierBefore) {
    // A decision is kept only when the last play in the local seat view is the local seat's own
    // and the move was made at view position 0.
    const bot::SeatView after = cards::LocalSeatView(*client_);
    if (after.Plays.empty() || after.Plays.back().Seat != after.Seat ||
        moves_.back().ViewPos != 0) {
        return;
    }
    LocalDecision decision{moves_.size() - 1, after, after.Plays.back().Move};
    bot::SeatView &before = decision.Before;
    // The earlier view is rebuilt by undoing the play: its cards go back into the hand, the seat's
    // card count rises by their number, and the earlier multiplier is restored; bot::IsConsistent
    // decides whether it is kept.
    before.Plays.pop_back();
    before.Hand.insert(before.Hand.end(), decision.Made.Cards.begin(), decision.Made.Cards.end());
    before.CardCounts[static_cast<std::size_t>(before.Seat)] +=
        static_cast<int>(decision.Made.Cards.size());
    before.Multiplier = multiplierBefore;
    if (bot::IsConsistent(before)) {
        decisions_.push_back(std::move(decision));
    }
}

void Replay::Rebuild() {
    // The old client is destroyed before the services it uses are replaced.
    client_.reset();
    services_ = std::make_unique<ReplayServices>(options_, log_.Header.SoundAvailable);
    const std::string commandLine =
        Field(log_.Header.LoginId) + "$$replay$1$" + Field(log_.Header.Location) + "$0$$0$$$";
    client_ = std::make_unique<Client>(services_->For(commandLine));
    current_ = 0;
    next_ = 0;
    ended_ = false;
    diverged_ = false;
    Client &client = *client_;
    try {
        net::MainForm_Form_Load(client);
        // Runs at most 40 clock events, stopping once a login is pending or the clock has nothing
        // left to run.
        for (int i = 0; i < kStartUpTicks && !client.net.LoginPending; ++i) {
            if (!services_->clock.RunNext()) {
                break;
            }
        }
        // Context records go straight to the dispatcher, outside any tick, since they describe the
        // table before the game.
        while (next_ < log_.Records.size() && log_.Records[next_].Kind == RecordKind::Context) {
            const protocol::Packet &packet = log_.Records[next_].Packet;
            net::PacketDispatcher(client, packet);
            if (packet[protocol::kMsgTypeAt] == protocol::kScoreSheet) {
                // The player went on from the last game's sheet, and the
                // bubble timer, which runs for good once a game has shown a
                // bubble, had cleared the bubbles before the next deal.
                table::AnNiu_Click(client, game::kContinueButton);
                game::BubbleTimerWork(client);
            }
            ++next_;
        }
        services_->webPanes.Settle();
    } catch (const platform::TerminateRequest &) {
        ended_ = true;
    }
    // The table's chances from here on are those the logged client drew.
    client.draws.seed(log_.Header.Draws);
    // Record ticks count from here: if the start-up ends at tick 12, tickBase_ is 13 and a record
    // logged at tick 5 is handled at tick 18.
    tickBase_ = client.records.Log.Ticks + 1;
}

void Replay::RunToTick(std::uint32_t tick) {
    Client &client = *client_;
    // Allows 50 ms for each tick still to run plus the stuck limit; from 10 ticks behind that is
    // now plus 500 ms plus 600000 ms.
    const Milliseconds limit = services_->clock.Now() +
                               kTick * std::max<std::int64_t>(0, tick - client.records.Log.Ticks) +
                               kStuckLimit;
    while (client.records.Log.Ticks < tick) {
        // Running out of time or of clock events ends the replay as diverged.
        if (services_->clock.Now() > limit || !services_->clock.RunNext()) {
            ended_ = true;
            diverged_ = true;
            return;
        }
    }
}

void Replay::RunRecord(std::size_t index) {
    const GameLogRecord &record = log_.Records[index];
    // next_ advances even for skipped records, so GoTo's loop always makes progress.
    ++next_;
    if (record.Kind == RecordKind::Context || ended_) {
        return;
    }
    Client &client = *client_;
    const std::uint32_t tick = tickBase_ + record.Tick;
    try {
        // Stops one tick short, so that the record is handled inside its own tick.
        RunToTick(tick - 1);
        if (ended_) {
            return;
        }
        if (record.Kind == RecordKind::Sent) {
            // An answer of the client's own clock is queued already; any
            // other answer came from the player and is given again.
            if (client.net.Send.Empty()) {
                AnswerAsLogged(record.Packet);
            }
            return;
        }
        // The logged bytes go into the receive buffer as if they had arrived from the socket.
        for (const std::uint8_t byte : record.Packet) {
            client.net.Recv.Push(byte);
        }
        // The Packet is handled in the tick that handled it in the live
        // client, at the same place in the tick.
        net::TickChannel &drain = client.net.Channels[net::kReceiveDrain];
        // Arms the receive drain and raises its counter to one below its threshold, so the next
        // tick drains the buffer.
        drain.Armed = true;
        drain.Ticks = std::max<std::int16_t>(drain.Ticks, net::Threshold(net::kReceiveDrain) - 1);
        RunToTick(tick);
        services_->webPanes.Settle();
    } catch (const platform::TerminateRequest &) {
        ended_ = true;
    }
}

// Turns a logged outgoing Packet back into the player's clicks, so that the client builds and
// queues the answer itself.
void Replay::AnswerAsLogged(const protocol::Packet &packet) {
    Client &client = *client_;
    const std::uint8_t msgType = packet[protocol::kMsgTypeAt];
    try {
        if (msgType == protocol::kPlay) {
            const protocol::PlayRequest request = protocol::PlayRequest::Decode(packet);
            if (request.IsPass) {
                cards::SendPass(client);
            } else {
                // All cards are lowered, then every hand card whose id matches one of the
                // request's ids is raised, with the card count clamped to the hand's size.
                cards::LowerAllCards(client);
                const game::HandRecord &hand = client.game.seats.Hands[0];
                for (int p = 0; p < request.Count; ++p) {
                    for (int k = 0; k < std::clamp<int>(hand.CardCount, 0, game::kMaxCards); ++k) {
                        const game::CardSlot &card = hand.Cards[static_cast<std::size_t>(k)];
                        if (CardId(card.Code) == request.CardIds[static_cast<std::size_t>(p)] &&
                            card.Slot >= 0 && card.Slot < game::kMaxCards) {
                            cards::RaiseCard(client, card.Slot);
                        }
                    }
                }
                cards::RequestPlay(client);
                if (client.forms.frmSelect.Visible) {
                    // The reading the player chose is the one that went out.
                    const cards::PlaySubmissionState &submission = client.cards.plays.Submission;
                    const std::span<const rules::CardCode> codes(
                        submission.Selected.Codes.data(),
                        static_cast<std::size_t>(submission.Selected.Count));
                    // Each reading is encoded as a request and compared with the logged Packet up
                    // to the session tag; the first match is the one sent.
                    for (int k = 0; k < submission.Readings.count; ++k) {
                        const rules::PlayCards play = rules::AssignPlayCards(
                            submission.Readings.rows[static_cast<std::size_t>(k)], codes);
                        protocol::PlayRequest candidate;
                        candidate.SeatMask = request.SeatMask;
                        candidate.Kind = static_cast<std::uint8_t>(play.kind);
                        candidate.Count = static_cast<std::uint8_t>(play.count);
                        candidate.WildCount = static_cast<std::uint8_t>(play.wildCount);
                        candidate.CardIds = play.cardIds;
                        candidate.WildRecords = play.wildRecords;
                        const protocol::Packet bytes = candidate.Encode();
                        if (std::equal(bytes.begin(), bytes.begin() + protocol::kSessionTagAt,
                                       packet.begin())) {
                            cards::SendReading(client, k);
                            break;
                        }
                    }
                }
            }
        } else if (msgType == protocol::kCallLandlord) {
            // A nonzero sub-code is a landlord call, otherwise a points bid: 0 points is a pass
            // and 20 points presses button 1.
            if (packet[protocol::kSubCodeAt] != 0) {
                const protocol::CallAnswer answer = protocol::CallAnswer::Decode(packet);
                game::CDjiaodizhu_Click(client,
                                        answer.Called ? game::kCallButton : game::kPassCall);
            } else {
                const protocol::PointsBid bid = protocol::PointsBid::Decode(packet);
                game::btnJiaofen_Click(client,
                                       bid.Points == 0 ? game::kPassBid : bid.Points / 10 - 1);
            }
        } else if (msgType == protocol::kKick) {
            const protocol::KickAnswer answer = protocol::KickAnswer::Decode(packet);
            game::CDOpration_Click(client, answer.Answer == protocol::kKickDeclined
                                               ? game::kDeclineKick
                                               : game::kMakeKick);
        } else {
            // Other types are not answered and are not counted as a divergence.
            return;
        }
    } catch (const std::exception &) {
        // A Packet that cannot be decoded makes the replay diverged.
        diverged_ = true;
        return;
    }
    // If nothing is queued after the clicks, the client did not give the logged answer.
    if (client.net.Send.Empty()) {
        diverged_ = true;
    }
}

std::uint64_t Replay::Fingerprint() const {
    // Covers only the main table and the score form, the two forms the display copies.
    std::uint64_t hash = 1469598103934665603ull;
    MixForm(hash, client_->forms.MainForm);
    MixForm(hash, client_->forms.Score);
    return hash;
}

void Replay::GoTo(int step) {
    const int last = static_cast<int>(steps_.size());
    // Clamped to 1 through the last step, or to 0 when there are no steps.
    step = std::clamp(step, last == 0 ? 0 : 1, last);
    // Going back, a missing client or a table changed by ShowAlternative needs a fresh run from
    // the start; going forward continues from where the client stands.
    if (step < current_ || !client_ || touched_) {
        Rebuild();
        touched_ = false;
    }
    if (step > 0) {
        // Runs every record through the one that made the step: step 3 runs through
        // steps_[2].Record.
        const std::size_t through = steps_[static_cast<std::size_t>(step - 1)].Record;
        while (next_ <= through && next_ < log_.Records.size()) {
            RunRecord(next_);
        }
    }
    current_ = step;
    Present();
}

void Replay::ShowAlternative(std::size_t move, const std::vector<rules::CardCode> &cards) {
    if (move >= moves_.size()) {
        return;
    }
    // Goes to the step before the move's, which shows the table the player faced; GoTo clamps a
    // step of 0 to 1 when steps exist.
    GoTo(moves_[move].Step - 1);
    Client &client = *client_;
    cards::LowerAllCards(client);
    const cards::Selection slots = cards::HandSlotsOf(client, cards);
    for (int k = 0; k < slots.Count; ++k) {
        cards::RaiseCard(client, slots.Slots[static_cast<std::size_t>(k)]);
    }
    // Marks the table as changed, so the next GoTo rebuilds.
    touched_ = true;
    Present();
}

void Replay::Present() {
    DeriveOpenHands();
    CopyToDisplay();
    if (options_.ShowHands) {
        LayOutOpenHands(*client_, display_->MainForm, openHands_);
    }
    if (options_.HideLiveControls) {
        HideLiveControls(display_->MainForm, display_->Score);
    }
}

int Replay::StepAt(std::uint32_t milliseconds) const {
    // The highest-numbered step whose time is no later than the given one, and at least 1 when
    // steps exist: with steps at 0, 800 and 1500 ms, 1000 ms gives step 2.
    int step = steps_.empty() ? 0 : 1;
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        if (steps_[i].Milliseconds <= milliseconds) {
            step = static_cast<int>(i) + 1;
        }
    }
    return step;
}

std::uint32_t Replay::Duration() const {
    // The time of the last record, or 0 for an empty log.
    return log_.Records.empty() ? 0 : log_.Records.back().Milliseconds;
}

void Replay::DeriveOpenHands() {
    // Rebuilt at each Present from the sheet's hands; nothing is shown before the first step or
    // when no sheet was logged.
    openHands_ = {};
    if (revealed_.empty() || current_ == 0) {
        return;
    }
    const Client &client = *client_;
    const std::size_t after = steps_[static_cast<std::size_t>(current_ - 1)].Record;
    for (const auto &[seatMask, cards] : revealed_) {
        if (seatMask == 0) {
            continue;
        }
        const int v = game::ViewPosOfSeat(client.game, seatMask);
        // The local seat's hand is already on the table.
        if (v == 0) {
            continue;
        }
        std::vector<std::uint32_t> hand = cards;
        // The sheet shows what was left at the end, so every card this seat played after the
        // current step is added back; the low three bits of the acting mask name the seat.
        for (std::size_t i = after + 1; i < log_.Records.size(); ++i) {
            const GameLogRecord &record = log_.Records[i];
            if (record.Kind != RecordKind::Received ||
                record.Packet[protocol::kMsgTypeAt] != protocol::kPlayReport) {
                continue;
            }
            try {
                const protocol::PlayReport report = protocol::PlayReport::Decode(record.Packet);
                if ((report.ActingSeatMask & 7) == seatMask) {
                    hand.insert(hand.end(), report.Cards.begin(),
                                report.Cards.begin() + report.Count);
                }
            } catch (const std::exception &) {
            }
        }
        const int count = client.game.seats.Hands[static_cast<std::size_t>(v)].CardCount;
        // More cards than the table shows means the bottom cards, matched by id, are not yet in
        // the hand.
        if (static_cast<int>(hand.size()) > count && bottomKnown_) {
            // The landlord's bottom cards have not reached its hand yet.
            std::erase_if(hand, [this](std::uint32_t code) {
                return std::any_of(bottomCards_.begin(), bottomCards_.end(),
                                   [code](std::uint32_t b) { return CardId(b) == CardId(code); });
            });
        }
        // Ordered from highest rank to lowest.
        std::sort(hand.begin(), hand.end(), [](std::uint32_t a, std::uint32_t b) {
            return rules::RankOf(static_cast<rules::CardCode>(a)) >
                   rules::RankOf(static_cast<rules::CardCode>(b));
        });
        openHands_[static_cast<std::size_t>(v)] = std::move(hand);
    }
}

void Replay::CopyToDisplay() {
    // The client's forms are copied into the display, which is then adjusted for showing, so the
    // replayed client's own forms are left unchanged.
    CopyForm(client_->forms.MainForm, display_->MainForm);
    CopyForm(client_->forms.Score, display_->Score);
    // The replay's table always stands in its window, whatever the logged
    // client did with its own (minimised by the boss key, behind the hall).
    platform::Form &table = display_->MainForm;
    table.Visible = true;
    table.State = platform::WindowState::Normal;
    table.Topmost = false;
    table.Enabled = true;
    table.Left = 0;
    table.Top = 0;
    for (platform::Form *form : {&display_->MainForm, &display_->Score}) {
        form->Topmost = false;
        form->Opacity = 255;
    }
}

}  // namespace tw::records
