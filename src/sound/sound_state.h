// The sound subsystem's remembered data: the switches, the file places, the
// follow-up sound that waits for TimerMusic and the settings dialog's rows.
#pragma once

#include <array>
#include <string>

namespace tw::sound {

inline constexpr int kBackgroundMusic = 1;  // MusicList entry of the background loop
inline constexpr int kCountdownMusic = 6;   // MusicList entry of the countdown tick

inline constexpr int kSettingsRows = 6;

// The settings dialog (VosSet) between its showings.
struct SettingsDialogState {
    // The first showing has sized and placed the dialog's buttons.
    bool Loaded = false;
    // Rows switched since the dialog was last closed; Cancel switches them back.
    std::array<bool, kSettingsRows> Flipped{};
};

struct SoundState {
    bool BackgroundOn = true;
    bool EffectsOn = true;  // gates every "sys" effect
    // The user's switch of the function sounds: the voices and the countdown tick.
    bool FunctionSoundsOn = true;
    // No sound device could be opened. Kept apart from the user's switch, so
    // that switching the function sounds on never pretends there is a device.
    bool DeviceFailed = false;
    std::array<std::string, 7> MusicList;  // only entries 1 and 6 are played
    std::string SoundFolder;               // effects and voices, with a trailing slash
    // The file TimerMusic plays when it fires; empty when none waits.
    std::string PendingFollowUp;
    // A sound was played and not yet replaced: stopping and the volume act on it.
    bool HasBuffer = false;
    SettingsDialogState Settings;

    // The voices and the countdown tick sound: the user wants them and a
    // device plays them.
    bool SoundAvailable() const { return FunctionSoundsOn && !DeviceFailed; }
};

}  // namespace tw::sound
