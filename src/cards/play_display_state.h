// What the table shows of the plays of the current trick and game.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "cards/bot/bot.h"
#include "cards/play_submission_state.h"

namespace tw::cards {

struct PictureSlots {
    std::int16_t Count = 0;
    std::array<std::int16_t, 20> Slots{};
};

struct FrameSlots {
    std::int16_t Count = 0;
    std::array<std::int16_t, 5> Frames{};
};

struct PlayDisplayState {
    std::array<PictureSlots, 3> ShownPlays{};     // per ViewPos: the seat's current play
    std::array<PictureSlots, 3> PreviousPlays{};  // per ViewPos: the play before
    std::array<FrameSlots, 3> WildFrames{};       // per ViewPos: wild-card frames used
    bool FirstPlay = true;                        // the first pass of a game is silent
    bool LastRoundArmed = false;                  // the previous trick may be looked at
    // The hint: the candidate the next press raises, and whether the list
    // belongs to the current turn.
    std::int16_t HintIndex = 0;
    bool HintReady = false;
    // The lead suggestion: the user's switch, and this lead's plays best
    // first, which the hint's presses raise in turn.
    bool LeadHintOn = false;
    std::vector<bot::Play> LeadSuggestions;
    // The local play turn's selection, readings and hint candidates.
    PlaySubmissionState Submission;
};

// The wild-card frames imgLzkuang(0..3) the three seats have used in this
// game; frames are not reused within a game.
inline int FramesUsed(const PlayDisplayState &plays) {
    int used = 0;
    for (const FrameSlots &frames : plays.WildFrames) {
        used += frames.Count;
    }
    return used;
}

}  // namespace tw::cards
