// The one sound buffer over Qt Multimedia's QSoundEffect.
#include "platform/qt/qt_sound.h"

#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace tw::platform::qt {
namespace {

constexpr int kSilent = -10000;

// QSoundEffect reports a bad file only later and asynchronously; a quick look
// at the RIFF header lets Play() answer at once for missing and foreign files.
bool LooksLikeWave(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    QByteArray header = file.read(12);
    return header.size() == 12 && header.startsWith("RIFF") && header.mid(8, 4) == "WAVE";
}

}  // namespace

double LinearGain(int hundredthsOfDecibel) {
    int level = std::clamp(hundredthsOfDecibel, kSilent, 0);
    if (level == kSilent) {
        return 0.0;
    }
    return std::pow(10.0, level / 2000.0);
}

QtSound::QtSound() {
    if (!QMediaDevices::audioOutputs().isEmpty()) {
        effect_ = std::make_unique<QSoundEffect>();
    }
}

QtSound::~QtSound() = default;

bool QtSound::Available() const {
    return effect_ != nullptr;
}

bool QtSound::Play(const std::string &path, bool loop) {
    if (!effect_) {
        return false;
    }
    QString file = QString::fromStdString(path);
    if (!LooksLikeWave(file)) {
        return false;
    }
    effect_->stop();
    effect_->setSource(QUrl::fromLocalFile(file));
    effect_->setLoopCount(loop ? QSoundEffect::Infinite : 1);
    effect_->setVolume(static_cast<float>(gain_));
    effect_->play();
    return true;
}

void QtSound::Stop() {
    if (effect_) {
        effect_->stop();
    }
}

void QtSound::SetVolume(int hundredthsOfDecibel) {
    gain_ = LinearGain(hundredthsOfDecibel);
    if (effect_) {
        effect_->setVolume(static_cast<float>(gain_));
    }
}

}  // namespace tw::platform::qt
