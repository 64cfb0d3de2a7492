// QtSound: the volume scale, and files that cannot be played, with or
// without a sound device.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

#include "platform/qt/qt_sound.h"

namespace tw::platform::qt {
namespace {

TEST(QtSoundTest, VolumeInHundredthsOfDecibelsBecomesALinearGain) {
    struct Row {
        int level;
        double gain;
    };
    // Levels are hundredths of a decibel, so -600 is -6 dB, which gives 10^(-6/20) ≈ 0.501, and
    // -2000 gives 0.1. Rows at -10000 and below must land within 0.001 of zero, and a positive
    // level gives no more than 1.0.
    for (Row row : {Row{0, 1.0}, Row{-600, 0.501}, Row{-2000, 0.1}, Row{-4000, 0.01},
                    Row{-10000, 0.0}, Row{-12000, 0.0}, Row{300, 1.0}}) {
        EXPECT_NEAR(LinearGain(row.level), row.gain, 0.001) << row.level;
    }
}

TEST(QtSoundTest, FilesThatAreNotWavesAreRefused) {
    QTemporaryDir folder;
    std::string text = folder.path().toStdString() + "/notes.wav";
    std::ofstream(text) << "not a wave";
    QtSound sound;
    sound.SetVolume(-2000);
    // The two paths are a file that does not exist and a text file with a .wav name. Both are
    // refused whether played once or looped.
    for (const std::string &path : {folder.path().toStdString() + "/missing.wav", text}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(sound.Play(path, false));
        EXPECT_FALSE(sound.Play(path, true));
    }
    sound.Stop();
}

}  // namespace
}  // namespace tw::platform::qt
