// Sound playback: the one buffer, the switches that gate each sound, the
// follow-up after a voice on the virtual clock, start-up and unload.
#include "sound/sound.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/client.h"
#include "fake_world.h"

namespace tw::sound {
namespace {

using Call = fakes::FakeSoundDevice::Call;

// The sound folder StartSound is expected to set: the program folder given in the constructor
// followed by /../common/plimsk/. Every effect and voice path below is built on it.
constexpr const char *kFolder = "/opt/tw/bin/../common/plimsk/";

// Runs the sound code of a real Client against the fakes of FakeWorld. sound.calls records each
// device request with its What, Path and Volume, sound.available decides whether the device plays,
// and clock is the virtual clock that follow-ups wait on.
class SoundTest : public ::testing::Test, public fakes::FakeWorld {
protected:
    SoundTest() {
        // Set before the Client is built, so every path the tests expect starts with /opt/tw/bin.
        desktop.programFolder = "/opt/tw/bin";
        client = std::make_unique<Client>(Services());
    }

    // Starts sound as the load does and forgets the calls that made.
    void Started() {
        StartSound(*client);
        // StartSound leaves a loop call and a volume call behind, as the first test shows.
        // Dropping them lets each test count only its own calls.
        sound.calls.clear();
    }

    // The files played (once or looping) since the last look.
    std::vector<std::string> Played() {
        // Only play and loop calls name a file. Stop and volume calls are skipped here but cleared
        // with the rest, so the next look sees only what came after this one. Some tests call it
        // just to empty the record.
        std::vector<std::string> files;
        for (const Call &call : sound.calls) {
            if (call.What == "play" || call.What == "loop") {
                files.push_back(call.Path);
            }
        }
        sound.calls.clear();
        return files;
    }

    // Moves the fake clock forward, so the 500 ms follow-up pauses below can be hit to the
    // millisecond without real waiting.
    void Milliseconds(int ms) { clock.Advance(platform::Milliseconds{ms}); }

    std::unique_ptr<Client> client;
    // Gender 1 and voice 3, so its voice files carry the digits 13, as in v1303.wav for the
    // landlord line.
    Speaker male{"", "", 1, 3};
};

TEST_F(SoundTest, StartUpSwitchesEverythingOnAndLoopsTheBackground) {
    // Both switches start off, so the test shows StartSound turning them on rather than finding
    // them on.
    client->sound.EffectsOn = false;
    client->sound.BackgroundOn = false;
    StartSound(*client);
    EXPECT_TRUE(client->sound.EffectsOn);
    EXPECT_TRUE(client->sound.BackgroundOn);
    EXPECT_TRUE(client->sound.SoundAvailable());
    EXPECT_EQ(client->sound.SoundFolder, kFolder);
    // Exactly two calls: the background loop from the music folder, then a volume of 0, the
    // decibel value that full volume 3000 maps to.
    ASSERT_EQ(sound.calls.size(), 2u);
    EXPECT_EQ(sound.calls[0].What, "loop");
    EXPECT_EQ(sound.calls[0].Path, "/opt/tw/bin/../common/music/majiang.wav");
    EXPECT_EQ(sound.calls[1].What, "volume");
    EXPECT_EQ(sound.calls[1].Volume, 0);
}

TEST_F(SoundTest, WithoutADeviceTheTableIsSilentAndNothingElseChanges) {
    sound.available = false;
    StartSound(*client);
    EXPECT_FALSE(client->sound.SoundAvailable());
    EXPECT_TRUE(client->sound.EffectsOn);
    EXPECT_TRUE(Played().empty());
    // Each kind of sound is tried once: a tick, a bomb with its follow-up and a voice. The clock
    // then runs past the follow-up pause.
    PlayCountdownTick(*client);
    PlayBombSounds(*client, male, 11, 2, 0);
    PlayVoice(*client, male, kLandlordLine);
    Milliseconds(1000);
    // Effects still ask the device, which cannot play; nothing is stopped
    // or turned because no sound ever started.
    for (const Call &call : sound.calls) {
        EXPECT_NE(call.What, "stop");
        EXPECT_NE(call.What, "volume");
    }
    EXPECT_NO_THROW(CloseSound(*client));
}

TEST_F(SoundTest, ANewSoundStopsTheLastAndEachPlayIsAtFullVolume) {
    Started();
    // Each effect makes three calls in order: stop the current buffer, play the new file, set the
    // volume. So the second effect cuts the first.
    PlayEffect(*client, kRaiseEffect);
    PlayEffect(*client, kLowerEffect);
    const std::vector<std::string> want = {"stop", "play", "volume", "stop", "play", "volume"};
    ASSERT_EQ(sound.calls.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sound.calls[i].What, want[i]);
    }
    EXPECT_EQ(sound.calls[1].Path, std::string(kFolder) + "sys020.wav");
    EXPECT_EQ(sound.calls[4].Path, std::string(kFolder) + "sys030.wav");
    // The card click ended the background loop; nothing starts it again.
    Milliseconds(5000);
    EXPECT_TRUE(sound.calls.size() == want.size());
}

TEST_F(SoundTest, VolumeOutsideItsRangeAndWithoutASoundIsIgnored) {
    // Before any sound has played there is no buffer to turn, so even an in-range volume makes no
    // call.
    SetSoundVolume(*client, 3000);
    EXPECT_TRUE(sound.calls.empty()) << "no sound has played yet";
    Started();
    struct Row {
        int volume;
        bool applied;
        int decibels;
    };
    // Accepted volumes become decibels as volume minus 3000, so 0 gives -3000, 1500 gives -1500
    // and 3000 gives 0. The values just outside 0..3000, -1 and 3001, make no call at all.
    for (const Row &row : {Row{0, true, -3000}, Row{1500, true, -1500}, Row{3000, true, 0},
                           Row{-1, false, 0}, Row{3001, false, 0}}) {
        SCOPED_TRACE(row.volume);
        SetSoundVolume(*client, row.volume);
        ASSERT_EQ(sound.calls.size(), row.applied ? 1u : 0u);
        if (row.applied) {
            EXPECT_EQ(sound.calls[0].Volume, row.decibels);
        }
        sound.calls.clear();
    }
}

TEST_F(SoundTest, AMissingFileLeavesSilenceAfterStoppingTheLast) {
    Started();
    sound.available = false;  // the device refuses the file
    PlayEffect(*client, kDealEffect);
    // The last sound is still stopped before the refused play, so the table falls silent rather
    // than keeping the background.
    EXPECT_EQ(sound.calls.front().What, "stop");
    sound.calls.clear();
    // With the buffer gone, neither stopping nor turning the volume reaches the device.
    StopSound(*client);
    SetSoundVolume(*client, 3000);
    EXPECT_TRUE(sound.calls.empty()) << "no buffer is left to stop or turn";
}

TEST_F(SoundTest, VoiceFileNamesCarryTheVoiceCodesGenderAndVoice) {
    struct Row {
        Speaker speaker;
        std::string_view line;
        const char *file;
    };
    // A name is v, both voice codes, the gender digit, the voice digit, then two digits for the
    // line. For example, {"ab","cd",1,3} with the rocket line gives v + ab + cd + 1 + 3 + 07. With
    // voice 0, gender 0 yields digit 2 and gender 1 yields 3.
    const Row rows[] = {
        {{"", "", 1, 3}, kBidTenLine, "v1301.wav"},
        {{"", "", 0, 2}, kBidTwentyLine, "v0202.wav"},
        // Before any points bidding the gender gives the voice digit.
        {{"", "", 0, 0}, kGameEndLine, "v0209.wav"},
        {{"", "", 1, 0}, kLandlordLine, "v1303.wav"},
        {{"ab", "cd", 1, 3}, kRocketLine, "vabcd1307.wav"},
        {{"x", "", 7, 2}, kSoftBombLine, "vx7205.wav"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.file);
        EXPECT_EQ(VoiceFile("/s/", row.speaker, row.line), std::string("/s/") + row.file);
    }
}

TEST_F(SoundTest, OnlyLettersAndDigitsFromTheServerNameAVoiceFile) {
    struct Row {
        std::string code1;
        std::string code2;
        bool speaks;
    };
    // A code must be ASCII letters and digits only. Any dot, separator, blank, control byte, GBK
    // byte or embedded NUL makes VoiceFile return an empty name. The NUL row uses an explicit
    // length so that byte is not cut off.
    const Row rows[] = {
        {"", "", true},
        {"ab", "CD", true},
        {"09az", "Zy", true},
        {"..", "", false},
        {"a/b", "", false},
        {"", "../x", false},
        {"a.b", "", false},
        {"a\\b", "", false},
        {"a b", "", false},
        {"ab\n", "", false},
        {"\xB0\xA1", "", false},  // a double-byte character
        {std::string("a\0b", 3), "", false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.code1 + "|" + row.code2);
        // Started runs for each row, so the calls of the previous row do not leak into this one.
        Started();
        const Speaker speaker{row.code1, row.code2, 1, 3};
        PlayVoice(*client, speaker, kLandlordLine);
        if (row.speaks) {
            const std::string file =
                std::string(kFolder) + "v" + row.code1 + row.code2 + "1303.wav";
            EXPECT_EQ(VoiceFile(kFolder, speaker, kLandlordLine), file);
            EXPECT_EQ(Played(), std::vector<std::string>{file});
        } else {
            // A refused name comes back empty, and PlayVoice then makes no device call at all, not
            // even the stop every other sound begins with.
            EXPECT_EQ(VoiceFile(kFolder, speaker, kLandlordLine), "");
            EXPECT_TRUE(sound.calls.empty()) << "no voice, and the background plays on";
        }
    }
}

TEST_F(SoundTest, ASeatSpeaksInItsPlayersVoice) {
    Started();
    // The seat overload takes the voice codes, gender and voice byte from the player in that seat
    // of game.seats.Players.
    game::PlayerInfo &left = client->game.seats.Players[2];
    left.VoiceCode1 = "ab";
    left.VoiceCode2 = "cd";
    left.Gender = 0;
    left.VoiceByte = 2;
    PlayVoice(*client, 2, kRocketLine);
    const auto played = Played();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].substr(played[0].rfind('/') + 1), "vabcd0207.wav");
    PlayVoice(*client, 3, kRocketLine);  // no such seat
    EXPECT_TRUE(Played().empty());
}

TEST_F(SoundTest, EachSoundHasItsOwnSwitch) {
    struct Row {
        const char *name;
        bool effectsOn;
        bool soundAvailable;
        std::vector<std::string> played;
    };
    const std::string folder = kFolder;
    const std::string tick = "/opt/tw/bin/../common/music/tishi.wav";
    const Row rows[] = {
        {"both on", true, true, {folder + "sys070.wav", tick}},
        {"effects off", false, true, {tick}},
        {"function sounds off", true, false, {folder + "sys070.wav"}},
        {"both off", false, false, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Started();
        // EffectsOn gates the card effect and FunctionSoundsOn gates the countdown tick from the
        // music folder. The rows show that neither switch touches the other sound.
        client->sound.EffectsOn = row.effectsOn;
        client->sound.FunctionSoundsOn = row.soundAvailable;
        PlayEffect(*client, kPlayEffect);
        PlayCountdownTick(*client);
        EXPECT_EQ(Played(), row.played);
    }
}

TEST_F(SoundTest, BombsSpeakInWildGamesAndTheBlastFollowsHalfASecondLater) {
    struct Row {
        const char *name;
        int kind;
        int wildCards;
        int draw;
        bool effectsOn;
        std::vector<std::string> atOnce;
        std::string later;  // empty: nothing follows
    };
    const std::string f = kFolder;
    // Kinds 10, 11 and 12 speak at once unless there are no wild cards. The blast 500 ms later
    // depends on kind and draw: soft with draw 0 gives sys050, hard with draw 0 gives sys040, and
    // draw 1 or a rocket gives sys060. With effects off the voice stays but the blast is dropped.
    // Kind 13 makes neither sound.
    const Row rows[] = {
        {"soft bomb", 10, 1, 0, true, {f + "v1305.wav"}, f + "sys050.wav"},
        {"soft bomb, other draw", 10, 1, 1, true, {f + "v1305.wav"}, f + "sys060.wav"},
        {"hard bomb", 11, 4, 0, true, {f + "v1304.wav"}, f + "sys040.wav"},
        {"rocket", 12, 2, 0, true, {f + "v1307.wav"}, f + "sys060.wav"},
        {"hard bomb without wild cards", 11, 0, 1, true, {}, f + "sys060.wav"},
        {"soft bomb, effects off", 10, 1, 0, false, {f + "v1305.wav"}, ""},
        {"rocket with two", 13, 1, 0, true, {}, ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Started();
        client->sound.EffectsOn = row.effectsOn;
        PlayBombSounds(*client, male, row.kind, row.wildCards, row.draw);
        EXPECT_EQ(Played(), row.atOnce);
        // Nothing plays at 499 ms. The blast plays at exactly 500 ms and never again.
        Milliseconds(499);
        EXPECT_TRUE(Played().empty());
        Milliseconds(1);
        EXPECT_EQ(Played(), row.later.empty() ? std::vector<std::string>{}
                                              : std::vector<std::string>{row.later});
        Milliseconds(2000);
        EXPECT_TRUE(Played().empty()) << "the follow-up plays once";
    }
}

TEST_F(SoundTest, SwitchingEffectsOffDropsAFollowUpStoredEarlier) {
    Started();
    PlayBombSounds(*client, male, 12, 1, 0);
    Played();
    client->sound.EffectsOn = false;
    // This bomb plays with effects off, and it must also drop the rocket blast stored before,
    // which would otherwise play 500 ms after the rocket.
    PlayBombSounds(*client, male, 11, 1, 0);
    EXPECT_EQ(Played(), std::vector<std::string>{std::string(kFolder) + "v1304.wav"});
    Milliseconds(1000);
    EXPECT_TRUE(Played().empty());
}

TEST_F(SoundTest, TwoSoundsWithinTheFollowUpPauseStopEachOther) {
    Started();
    PlayBombSounds(*client, male, 12, 1, 0);
    Milliseconds(200);
    PlayEffect(*client, kPassEffect);  // stops the voice
    Milliseconds(300);                 // the blast stops the pass sound
    // Three sounds, each a stop, play and volume: the voice at 0 ms, the pass effect at 200 ms and
    // the rocket blast at 500 ms. calls[7] is the blast's play.
    const std::vector<std::string> want = {"stop",   "play", "volume", "stop",  "play",
                                           "volume", "stop", "play",   "volume"};
    ASSERT_EQ(sound.calls.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sound.calls[i].What, want[i]);
    }
    EXPECT_EQ(sound.calls[7].Path, std::string(kFolder) + "sys060.wav");
}

TEST_F(SoundTest, AFollowUpStoredAgainWaitsItsWholePause) {
    Started();
    PlayBombSounds(*client, male, 12, 1, 0);
    Milliseconds(400);
    // Storing a new follow-up at 400 ms restarts the pause. Nothing plays at 800 ms, the soft
    // bomb's sys050 plays at 900 ms, and the rocket's sys060 never plays.
    PlayBombSounds(*client, male, 10, 1, 0);
    Played();
    Milliseconds(400);
    EXPECT_TRUE(Played().empty());
    Milliseconds(100);
    EXPECT_EQ(Played(), std::vector<std::string>{std::string(kFolder) + "sys050.wav"});
}

TEST_F(SoundTest, GameEndSpeaksWithSoundAndFollowsWithEffects) {
    struct Row {
        const char *name;
        bool soundAvailable;
        bool effectsOn;
        std::vector<std::string> atOnce;
        std::vector<std::string> later;
    };
    const std::string f = kFolder;
    const Row rows[] = {
        {"all on", true, true, {f + "v0209.wav"}, {f + "sys160.wav"}},
        {"function sounds off", false, true, {}, {f + "sys160.wav"}},
        {"effects off", true, false, {f + "v0209.wav"}, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Started();
        client->sound.FunctionSoundsOn = row.soundAvailable;
        client->sound.EffectsOn = row.effectsOn;
        PlayGameEndSounds(*client, Speaker{"", "", 0, 2});
        EXPECT_EQ(Played(), row.atOnce);
        Milliseconds(500);
        EXPECT_EQ(Played(), row.later);
    }
}

TEST_F(SoundTest, UnloadStopsTheSoundAndAnyFollowUp) {
    Started();
    PlayBombSounds(*client, male, 12, 1, 0);
    // The voice's calls are dropped so that the stop checked below is the only call CloseSound
    // adds.
    sound.calls.clear();
    CloseSound(*client);
    ASSERT_EQ(sound.calls.size(), 1u);
    EXPECT_EQ(sound.calls[0].What, "stop");
    Milliseconds(1000);
    // The rocket blast that was pending at unload never plays.
    EXPECT_EQ(sound.calls.size(), 1u);
}

}  // namespace
}  // namespace tw::sound
