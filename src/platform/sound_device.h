// One sound buffer: a WAV file played once or looping, stopped, its volume set.
#pragma once

#include <string>

namespace tw::platform {

class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    // False when there is no sound device; every other call then does nothing.
    virtual bool Available() const = 0;
    // Replaces whatever is playing. Returns false when the file cannot be played.
    virtual bool Play(const std::string &path, bool loop) = 0;
    virtual void Stop() = 0;
    // Volume in hundredths of a decibel, -10000 (silent) .. 0 (full).
    virtual void SetVolume(int hundredthsOfDecibel) = 0;
};

}  // namespace tw::platform
