// The one sound buffer over Qt Multimedia's QSoundEffect.
#pragma once

#include <memory>

#include "platform/sound_device.h"

class QSoundEffect;

namespace tw::platform::qt {

// Hundredths of a decibel (-10000 .. 0, clamped) as a linear gain 0 .. 1;
// -10000 is silence.
double LinearGain(int hundredthsOfDecibel);

class QtSound final : public platform::SoundDevice {
public:
    QtSound();
    ~QtSound() override;
    QtSound(const QtSound &) = delete;
    QtSound &operator=(const QtSound &) = delete;

    bool Available() const override;
    bool Play(const std::string &path, bool loop) override;
    void Stop() override;
    void SetVolume(int hundredthsOfDecibel) override;

private:
    std::unique_ptr<QSoundEffect> effect_;  // null when there is no output device
    double gain_ = 1.0;
};

}  // namespace tw::platform::qt
