// The sound subsystem's remembered data: the switches, the file places and
// the follow-up sound that waits for TimerMusic.
#pragma once

#include <array>
#include <string>

namespace tw::sound {

inline constexpr int kBackgroundMusic = 1;  // MusicList entry of the background loop
inline constexpr int kCountdownMusic = 6;   // MusicList entry of the countdown tick

struct SoundState {
    bool BackgroundOn = true;
    bool EffectsOn = true;  // gates every "sys" effect
    // False without a sound device or when the user turns the function sounds
    // off; gates the start-up loop, the voices and the countdown tick.
    bool SoundAvailable = true;
    std::array<std::string, 7> MusicList;  // only entries 1 and 6 are played
    std::string SoundFolder;               // effects and voices, with a trailing slash
    // The file TimerMusic plays when it fires; empty when none waits.
    std::string PendingFollowUp;
    // A sound was played and not yet replaced: stopping and the volume act on it.
    bool HasBuffer = false;
};

}  // namespace tw::sound
