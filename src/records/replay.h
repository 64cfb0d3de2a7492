// The replay of a logged game: a second client, on services that reach
// nothing outside (a socket that sends nowhere, a silent sound device, a
// clock the replay drives), is fed the recorded Packets through the live
// client's own pump and handlers, tick for tick, and the local seat's
// answers through the table's own buttons; so each step shows the table as
// the live client showed it. Every hand is shown face up from what the
// score sheet revealed.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cards/bot/bot.h"
#include "cards/rules/card.h"
#include "platform/desktop.h"
#include "records/game_log.h"
#include "records/replay_moves.h"
#include "table/forms.h"

namespace tw {
class Client;
}

namespace tw::records {

class ReplayServices;

struct ReplayOptions {
    // The screen the replay is shown on: the table is laid out for it.
    platform::ScreenSize Screen;
    // Read for the table's own settings (the card counter); never written.
    std::string ConfigFolder;
    // Shows the opponents' hands face up once the sheet has revealed them.
    bool ShowHands = true;
    // Takes the live table's controls, which do nothing in a replay, away.
    bool HideLiveControls = true;
};

// A play or pass of the local seat, with what the seat knew just before it:
// the view the bots would have decided from.
struct LocalDecision {
    std::size_t Move = 0;  // index into the replay's moves
    bot::SeatView Before;
    bot::Play Made;
};

// One step: a received Packet that changed the table.
struct ReplayStep {
    std::size_t Record = 0;  // index into the log's records
    std::uint32_t Milliseconds = 0;
};

class Replay {
public:
    Replay(GameLog log, ReplayOptions options);
    ~Replay();
    Replay(const Replay &) = delete;
    Replay &operator=(const Replay &) = delete;

    const GameLog &Log() const { return log_; }
    const std::vector<ReplayStep> &Steps() const { return steps_; }
    // Every play and pass of the game, in order, with the step showing it.
    const std::vector<ReplayMove> &Moves() const { return moves_; }
    // The local seat's moves whose view adds up, in order.
    const std::vector<LocalDecision> &LocalDecisions() const { return decisions_; }
    // 1..Steps().size(), or 0 for a log without a step.
    int CurrentStep() const { return current_; }
    // Rebuilds the table as it stood after the step (clamped to the steps);
    // a step back replays from the start.
    void GoTo(int step);
    // Shows the table just before the move, with these cards of the local
    // hand raised (another play than the one made); the next GoTo starts
    // afresh from the log.
    void ShowAlternative(std::size_t move, const std::vector<rules::CardCode> &cards);
    // The last step at or before the log's time t (at least step 1).
    int StepAt(std::uint32_t milliseconds) const;
    std::uint32_t Duration() const;
    // The windows as the current step shows them: the table and the sheet.
    table::Forms &Display() { return *display_; }
    // The replaying client (for tests: its state after the current step).
    const Client &Table() const { return *client_; }
    // The replaying client answered differently from the logged client or
    // could not follow the log (a sent Packet no table action made).
    bool Diverged() const { return diverged_; }
    // The opponents' hands derived for the current step, by table position
    // 1 and 2 (card codes), empty where nothing was revealed.
    const std::array<std::vector<std::uint32_t>, 3> &OpenHands() const { return openHands_; }

private:
    void Rebuild();
    void RunRecord(std::size_t index);
    void RunToTick(std::uint32_t tick);
    void AnswerAsLogged(const protocol::Packet &packet);
    void DeriveOpenHands();
    void CopyToDisplay();
    // The display of the current step: the table copied, open hands, no live controls.
    void Present();
    // Keeps the local move just handled (the last of moves_) with the view before it.
    void RememberDecision(std::int64_t multiplierBefore);
    std::uint64_t Fingerprint() const;

    GameLog log_;
    ReplayOptions options_;
    std::unique_ptr<ReplayServices> services_;
    std::unique_ptr<Client> client_;
    std::unique_ptr<table::Forms> display_;
    std::vector<ReplayStep> steps_;
    std::vector<ReplayMove> moves_;
    std::vector<LocalDecision> decisions_;
    std::size_t next_ = 0;  // the next record to run
    std::uint32_t tickBase_ = 0;
    int current_ = 0;
    bool ended_ = false;
    bool diverged_ = false;
    // The table shows more than the log: an alternative's raised cards.
    bool touched_ = false;
    // Revealed at the sheet: seat mask -> cards.
    std::vector<std::pair<std::uint8_t, std::vector<std::uint32_t>>> revealed_;
    std::array<std::uint32_t, 3> bottomCards_{};
    bool bottomKnown_ = false;
    std::array<std::vector<std::uint32_t>, 3> openHands_;
};

// Where the game logs of this user live.
}  // namespace tw::records
