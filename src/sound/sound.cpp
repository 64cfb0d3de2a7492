// Sound playback through the one sound buffer: a new sound stops the last.
#include "sound/sound.h"

#include "client/client.h"

namespace tw::sound {
namespace {

constexpr int kSoftBombKind = 10;
constexpr int kHardBombKind = 11;
constexpr int kRocketKind = 12;

platform::SoundDevice &Device(Client &client) {
    return client.services.sound;
}

}  // namespace

bool IsVoiceCode(std::string_view code) {
    for (const char c : code) {
        const bool digit = c >= '0' && c <= '9';
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!digit && !letter) {
            return false;
        }
    }
    return true;
}

std::string VoiceFile(const std::string &soundFolder, const Speaker &speaker,
                      std::string_view line) {
    // The codes come from the server and become part of a file name: a
    // slash or a dot would reach files outside the voices.
    if (!IsVoiceCode(speaker.VoiceCode1) || !IsVoiceCode(speaker.VoiceCode2)) {
        return {};
    }
    // Before points bidding has set the voice digit (a game chosen by
    // calling), it follows the gender as the bidding would set it.
    const int voiceDigit =
        speaker.VoiceByte != 0 ? speaker.VoiceByte : (speaker.Gender != 0 ? 3 : 2);
    std::string path = soundFolder + "v" + speaker.VoiceCode1 + speaker.VoiceCode2 +
                       std::to_string(speaker.Gender) + std::to_string(voiceDigit);
    path += line;
    return path + ".wav";
}

void StartSound(Client &client) {
    SoundState &sound = client.sound;
    sound.BackgroundOn = true;
    sound.EffectsOn = true;
    sound.FunctionSoundsOn = true;
    sound.DeviceFailed = false;
    const std::string common = client.services.desktop.ProgramFolder() + "/../common/";
    sound.MusicList = {};
    sound.MusicList[kBackgroundMusic] = common + "music/majiang.wav";
    sound.MusicList[kCountdownMusic] = common + "music/tishi.wav";
    sound.SoundFolder = common + "plimsk/";
    if (!Device(client).Available()) {
        sound.DeviceFailed = true;
        return;
    }
    StopSound(client);
    PlayBackgroundMusic(client);
}

void CloseSound(Client &client) {
    client.timers.TimerMusic->SetEnabled(false);
    // The device, not the user's switch of the function sounds, decides:
    // a background loop switched on again in the settings must stop too.
    if (!client.sound.DeviceFailed) {
        StopSound(client);
    }
}

void PlayFile(Client &client, const std::string &path, bool loop) {
    SoundState &sound = client.sound;
    if (sound.HasBuffer) {
        Device(client).Stop();
        sound.HasBuffer = false;
    }
    if (path.empty()) {
        return;
    }
    sound.HasBuffer = Device(client).Play(path, loop);
}

void StopSound(Client &client) {
    if (client.sound.HasBuffer) {
        Device(client).Stop();
    }
}

void SetSoundVolume(Client &client, int volume) {
    if (client.sound.HasBuffer && volume >= 0 && volume <= kFullVolume) {
        Device(client).SetVolume(volume - kFullVolume);
    }
}

void PlayEffect(Client &client, std::string_view name) {
    if (!client.sound.EffectsOn) {
        return;
    }
    PlayFile(client, client.sound.SoundFolder + std::string(name), false);
    SetSoundVolume(client, kFullVolume);
}

void PlayVoice(Client &client, const Speaker &speaker, std::string_view line) {
    const std::string file = VoiceFile(client.sound.SoundFolder, speaker, line);
    if (file.empty()) {
        return;  // no voice for that speaker; whatever plays goes on
    }
    PlayFile(client, file, false);
    SetSoundVolume(client, kFullVolume);
}

void PlayVoice(Client &client, int viewPos, std::string_view line) {
    if (viewPos < 0 || viewPos > 2) {
        return;
    }
    const game::PlayerInfo &player = client.game.seats.Players[static_cast<std::size_t>(viewPos)];
    PlayVoice(client,
              Speaker{player.VoiceCode1, player.VoiceCode2, player.Gender, player.VoiceByte}, line);
}

void PlayBackgroundMusic(Client &client) {
    PlayFile(client, client.sound.MusicList[kBackgroundMusic], true);
    SetSoundVolume(client, kFullVolume);
}

void PlayCountdownTick(Client &client) {
    if (!client.sound.SoundAvailable()) {
        return;
    }
    PlayFile(client, client.sound.MusicList[kCountdownMusic], false);
    SetSoundVolume(client, kFullVolume);
}

void QueueFollowUp(Client &client, std::string_view effect) {
    SoundState &sound = client.sound;
    if (!sound.EffectsOn) {
        // A follow-up stored before the switch went off must not sound now.
        sound.PendingFollowUp.clear();
        client.timers.TimerMusic->SetEnabled(false);
        return;
    }
    sound.PendingFollowUp = sound.SoundFolder + std::string(effect);
    client.timers.TimerMusic->SetEnabled(false);  // a new follow-up waits its whole time
    client.timers.TimerMusic->SetEnabled(true);
}

void PlayBombSounds(Client &client, const Speaker &speaker, int playKind, int wildCardCount,
                    int draw) {
    std::string_view line;
    const char *followUp = nullptr;
    switch (playKind) {
        case kSoftBombKind:
            line = kSoftBombLine;
            followUp = draw == 0 ? kSoftBombEffect : kBlastEffect;
            break;
        case kHardBombKind:
            line = kHardBombLine;
            followUp = draw == 0 ? kHardBombEffect : kBlastEffect;
            break;
        case kRocketKind:
            line = kRocketLine;
            followUp = kBlastEffect;
            break;
        default:
            return;  // the rocket with two has no sound of its own
    }
    if (!client.sound.SoundAvailable()) {
        return;
    }
    if (wildCardCount > 0) {
        PlayVoice(client, speaker, line);
    }
    QueueFollowUp(client, followUp);
}

void PlayGameEndSounds(Client &client, const Speaker &speaker) {
    if (client.sound.SoundAvailable()) {
        PlayVoice(client, speaker, kGameEndLine);
    }
    QueueFollowUp(client, kLandlordBeatenEffect);
}

void TimerMusic_Timer(Client &client) {
    client.timers.TimerMusic->SetEnabled(false);
    std::string file = std::move(client.sound.PendingFollowUp);
    client.sound.PendingFollowUp.clear();
    // The follow-up is an effect: effects switched off since it was stored
    // keep it silent.
    if (file.empty() || !client.sound.EffectsOn) {
        return;
    }
    PlayFile(client, file, false);
    SetSoundVolume(client, kFullVolume);
}

}  // namespace tw::sound
