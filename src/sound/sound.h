// Sound playback through the one sound buffer: a new sound stops the last.
#pragma once

#include <string>
#include <string_view>

namespace tw {
class Client;
}

namespace tw::sound {

// Effect files in the sound folder.
inline constexpr const char *kDealEffect = "sys010.wav";
inline constexpr const char *kRaiseEffect = "sys020.wav";
inline constexpr const char *kLowerEffect = "sys030.wav";
inline constexpr const char *kHardBombEffect = "sys040.wav";
inline constexpr const char *kSoftBombEffect = "sys050.wav";
inline constexpr const char *kBlastEffect = "sys060.wav";
inline constexpr const char *kPlayEffect = "sys070.wav";
inline constexpr const char *kPassEffect = "sys080.wav";
inline constexpr const char *kHintEffect = "sys110.wav";
inline constexpr const char *kWinEffect = "sys121.wav";
inline constexpr const char *kLoseEffect = "sys150.wav";
inline constexpr const char *kLandlordBeatenEffect = "sys160.wav";

// Spoken lines.
inline constexpr std::string_view kBidTenLine = "01";
inline constexpr std::string_view kBidTwentyLine = "02";
inline constexpr std::string_view kLandlordLine = "03";
inline constexpr std::string_view kHardBombLine = "04";
inline constexpr std::string_view kSoftBombLine = "05";
inline constexpr std::string_view kRocketLine = "07";
inline constexpr std::string_view kGameEndLine = "09";

// Full volume in the 0..3000 scale of SetSoundVolume.
inline constexpr int kFullVolume = 3000;

// Whose voice speaks a line: the voice fields of that seat's player.
struct Speaker {
    std::string VoiceCode1;
    std::string VoiceCode2;
    int Gender = 0;     // the profile's gender byte; not 0 = male
    int VoiceByte = 0;  // 3 male, 2 female once points bidding has set it
};

// A voice code from the server that may become part of a file name: ASCII
// letters and digits only (empty is allowed).
bool IsVoiceCode(std::string_view code);

// "v" + voice codes + gender digit + voice digit + line + ".wav" in the folder;
// empty when a voice code is not one (the speaker has no voice).
std::string VoiceFile(const std::string &soundFolder, const Speaker &speaker,
                      std::string_view line);

// Start-up: every switch on, the file places set, the device opened and,
// when there is sound, the background loop started.
void StartSound(Client &client);
// The table window goes: the sound stops.
void CloseSound(Client &client);

// Stops the sound that plays and plays the file once or looping; a file that
// cannot be played leaves silence.
void PlayFile(Client &client, const std::string &path, bool loop);
void StopSound(Client &client);
// 0 (-30 dB) .. 3000 (full); other values are ignored.
void SetSoundVolume(Client &client, int volume);

// An effect file of the sound folder, when effects are on.
void PlayEffect(Client &client, std::string_view name);
// A spoken line in the speaker's voice (the caller checks SoundAvailable());
// a speaker without a valid voice file leaves the sound that plays alone.
void PlayVoice(Client &client, const Speaker &speaker, std::string_view line);
// The spoken line in the voice of the player at a table position.
void PlayVoice(Client &client, int viewPos, std::string_view line);
// The background loop (the settings dialog turns it on without a gate).
void PlayBackgroundMusic(Client &client);
// One tick of the countdown in the last seconds of a turn, when there is sound.
void PlayCountdownTick(Client &client);

// Keeps an effect to be played by TimerMusic shortly after a voice, when
// effects are on; with effects off nothing follows, not even an older one.
void QueueFollowUp(Client &client, std::string_view effect);
// The voice and follow-up of a bomb or rocket (play kinds 10, 11, 12) shown
// for a speaker: the voice only in a game with wild cards, the follow-up
// with effects on; draw (0 or 1) picks between the two bomb follow-ups.
void PlayBombSounds(Client &client, const Speaker &speaker, int playKind, int wildCardCount,
                    int draw);
// The game-end voice of the named seat and its follow-up.
void PlayGameEndSounds(Client &client, const Speaker &speaker);

void TimerMusic_Timer(Client &client);

}  // namespace tw::sound
