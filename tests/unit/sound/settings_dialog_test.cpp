// The sound settings dialog on a dealt table: each row switches its sound or
// the felt at once, Cancel switches back what changed, and every other way
// the dialog goes keeps the changes.
#include "sound/settings_dialog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/pictures.h"
#include "sound/sound.h"
#include "stage_fixture.h"

namespace tw::testing {
namespace {

using protocol::PointsBidding;

constexpr const char *kBackground = "majiang.wav";

// DialogButtonIds pictures of the switches.
constexpr int kOffPicture = 174;    // 关闭
constexpr int kOnPicture = 175;     // 开启
constexpr int kBluePicture = 176;   // 蓝底
constexpr int kGreenPicture = 177;  // 绿底

class SettingsDialogTest : public StageFixture {
protected:
    // A dealt table on a screen of the large layout (1024 x 768) or of the
    // small one; the dialog shown.
    void Opened(bool large = true, bool device = true) {
        desktop.screen = large ? platform::ScreenSize{1024, 768} : platform::ScreenSize{1920, 1080};
        sound.available = device;
        Dealt();
        sound::ToggleSettingsDialog(*client);
        ASSERT_TRUE(Dialog().Visible);
        sound.calls.clear();
    }

    platform::Form &Dialog() { return client->forms.VosSet; }
    // A click on a button of the dialog, as the view reports it.
    void Press(const char *name, int index) {
        platform::Form &dialog = Dialog();
        dialog.Events.Click(dialog(name, index));
    }
    void Switch(int row) { Press("Command2", row); }
    void Ok() { Press("Command1", sound::kOkButton); }
    void Cancel() { Press("Command1", sound::kCancelButton); }
    int SwitchPicture(int row) { return Dialog()("Command2", row).Picture; }

    // The files started looping since the last clear.
    std::vector<std::string> Looped() const {
        std::vector<std::string> looped;
        for (const auto &call : sound.calls) {
            if (call.What == "loop") {
                looped.push_back(call.Path.substr(call.Path.rfind('/') + 1));
            }
        }
        return looped;
    }
    int Stops() const {
        return static_cast<int>(
            std::count_if(sound.calls.begin(), sound.calls.end(),
                          [](const auto &call) { return call.What == "stop"; }));
    }
};

TEST_F(SettingsDialogTest, FirstShowingPlacesTheDialogAndShowsEachRowsState) {
    desktop.screen = {1024, 768};
    Dealt();
    client->game.seats.Players[0].VoiceCode1 = "00";  // has no say in the table colour
    sound::ToggleSettingsDialog(*client);
    const platform::Form &dialog = Dialog();
    EXPECT_EQ(dialog.Caption, "音效设置");
    EXPECT_EQ(dialog.Width, 220);
    EXPECT_EQ(dialog.Height, 373);
    // 1.1 and 1.35 of its size from the table window's bottom right corner.
    EXPECT_EQ(dialog.Left, 1024 - 242);
    EXPECT_EQ(dialog.Top, 264);  // 768 - 503.55
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(SwitchPicture(row), kOffPicture) << row;
        EXPECT_EQ(dialog("Command2", row).Top, dialog("Image1", row).Top + 3);
        EXPECT_EQ(dialog("Command2", row).Left, 16 + 91 + 20);
    }
    EXPECT_EQ(SwitchPicture(3), kBluePicture);
    EXPECT_EQ(dialog("Command1", 0).Picture, 170);
    EXPECT_EQ(dialog("Command1", 1).Picture, 172);
    EXPECT_EQ(dialog("Command1", 1).Left, 28 + 91);
}

TEST_F(SettingsDialogTest, TheBackgroundSwitchStopsTheLoopAndStartsItAfresh) {
    Opened();
    Switch(sound::kBackgroundRow);
    EXPECT_FALSE(client->sound.BackgroundOn);
    EXPECT_EQ(Stops(), 1);
    EXPECT_TRUE(Looped().empty());
    EXPECT_EQ(SwitchPicture(0), kOnPicture);
    sound.calls.clear();

    Switch(sound::kBackgroundRow);
    EXPECT_TRUE(client->sound.BackgroundOn);
    EXPECT_EQ(Looped(), std::vector<std::string>{kBackground});
    EXPECT_EQ(sound.calls.back().What, "volume");
    EXPECT_EQ(sound.calls.back().Volume, 0);
    EXPECT_EQ(SwitchPicture(0), kOffPicture);
}

TEST_F(SettingsDialogTest, CancelSwitchesBackOnlyTheRowsThatChanged) {
    Opened();
    // Row 0 twice: changed and changed back, nothing to undo.
    Switch(sound::kBackgroundRow);
    Switch(sound::kBackgroundRow);
    Switch(sound::kEffectsRow);
    Switch(sound::kFunctionSoundsRow);
    Switch(sound::kTableColourRow);
    sound.calls.clear();
    Cancel();
    EXPECT_FALSE(Dialog().Visible);
    EXPECT_TRUE(client->sound.BackgroundOn);
    EXPECT_TRUE(Looped().empty()) << "the music is left as it was";
    EXPECT_EQ(Stops(), 0);
    EXPECT_TRUE(client->sound.EffectsOn);
    EXPECT_TRUE(client->sound.FunctionSoundsOn);
    EXPECT_FALSE(client->table.TableBlue);
    EXPECT_EQ(client->forms.MainForm("Pic1").Picture, platform::design::kGreenTable);
    EXPECT_EQ(SwitchPicture(1), kOffPicture);
    EXPECT_EQ(SwitchPicture(3), kBluePicture);

    // A single change of the background is undone with its sound.
    sound::ToggleSettingsDialog(*client);
    Switch(sound::kBackgroundRow);
    sound.calls.clear();
    Cancel();
    EXPECT_TRUE(client->sound.BackgroundOn);
    EXPECT_EQ(Looped(), std::vector<std::string>{kBackground});
    // Nothing is left to undo after a Cancel.
    sound::ToggleSettingsDialog(*client);
    sound.calls.clear();
    Cancel();
    EXPECT_TRUE(sound.calls.empty());
}

TEST_F(SettingsDialogTest, TheTableColourSwitchesTheFeltOnlyOnTheLargeTable) {
    {
        SCOPED_TRACE("large");
        Opened(true);
        platform::Element &pic1 = client->forms.MainForm("Pic1");
        Switch(sound::kTableColourRow);
        EXPECT_EQ(pic1.Picture, platform::design::kBlueTable);
        EXPECT_EQ(pic1.Width, 1024);
        EXPECT_EQ(pic1.Height, 768);
        for (const platform::Element &element : client->forms.MainForm.Elements()) {
            if (&element != &pic1) {
                EXPECT_LT(pic1.ZOrder, element.ZOrder) << element.Name << " under the felt";
            }
        }
        EXPECT_EQ(SwitchPicture(3), kGreenPicture);
        Switch(sound::kTableColourRow);
        EXPECT_EQ(pic1.Picture, platform::design::kGreenTable);
        EXPECT_EQ(SwitchPicture(3), kBluePicture);
        EXPECT_TRUE(sound.calls.empty());
        socket.Close();
    }
    {
        SCOPED_TRACE("small");
        Opened(false);
        const platform::Element &pic1 = client->forms.MainForm("Pic1");
        const int felt = pic1.Picture;
        Switch(sound::kTableColourRow);
        EXPECT_EQ(pic1.Picture, felt);
        EXPECT_FALSE(client->table.TableBlue);
        EXPECT_EQ(SwitchPicture(3), kBluePicture);
        EXPECT_TRUE(Dialog()("Command2", 3).Faded);
        Cancel();
        EXPECT_EQ(pic1.Picture, felt);
    }
}

// The function sounds switch gates the voices and the countdown warning, and
// only they; without a device no switch brings them.
TEST_F(SettingsDialogTest, FunctionSoundsGateVoicesAndTheWarningOnlyWithADevice) {
    struct Row {
        const char *name;
        bool device;
        int functionClicks;
        bool speaks;
    };
    for (const Row &row : {Row{"all on", true, 0, true}, Row{"switched off", true, 1, false},
                           Row{"off and on again", true, 2, true},
                           Row{"no device, off and on again", false, 2, false}}) {
        SCOPED_TRACE(row.name);
        Opened(true, row.device);
        for (int i = 0; i < row.functionClicks; ++i) {
            Switch(sound::kFunctionSoundsRow);
        }
        Ok();
        EXPECT_EQ(client->sound.SoundAvailable(), row.speaks);

        // Position 1 is asked to call: its clock warns in its last seconds.
        Receive(CallMessage(2, protocol::CallStage::kAsk));
        Second(12);
        EXPECT_EQ(Warnings(), row.speaks ? 6 : 0);
        // Position 1 bids 10 points.
        sound.calls.clear();
        Receive(BidMessage(PointsBidding::kStarts, 2));
        Receive(BidMessage(PointsBidding::kReported, 2, 10));
        const std::vector<std::string> bid = Played();
        const bool spoke = std::any_of(bid.begin(), bid.end(), [](const std::string &file) {
            return file.front() == 'v' && file.ends_with("01.wav");
        });
        EXPECT_EQ(spoke, row.speaks);

        // Effects and the background keep their own switches.
        sound.calls.clear();
        Receive(BidMessage(PointsBidding::kReported, 4, 0));
        EXPECT_EQ(Played(), std::vector<std::string>{"sys080.wav"});
        sound::ToggleSettingsDialog(*client);
        Switch(sound::kBackgroundRow);
        Switch(sound::kBackgroundRow);
        EXPECT_EQ(Looped(), std::vector<std::string>{kBackground});
        Ok();
        socket.Close();
    }
}

TEST_F(SettingsDialogTest, EveryWayOutButCancelKeepsTheChanges) {
    struct Row {
        const char *name;
        void (*hide)(Client &);
    };
    const Row rows[] = {
        {"OK", [](Client &c) { c.forms.VosSet.Events.Click(c.forms.VosSet("Command1", 0)); }},
        {"close box", [](Client &c) { c.forms.VosSet.Events.Unload(); }},
        {"tool button 3 again", [](Client &c) { sound::ToggleSettingsDialog(c); }},
        // The boss key hides the dialog by itself.
        {"hidden from outside", [](Client &c) { c.forms.VosSet.Visible = false; }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Opened();
        Switch(sound::kEffectsRow);
        Switch(sound::kBackgroundRow);
        row.hide(*client);
        EXPECT_FALSE(Dialog().Visible);
        sound::ToggleSettingsDialog(*client);
        // The pictures show the switches as they are now.
        EXPECT_EQ(SwitchPicture(0), kOnPicture);
        EXPECT_EQ(SwitchPicture(1), kOnPicture);
        EXPECT_EQ(SwitchPicture(2), kOffPicture);
        sound.calls.clear();
        Cancel();
        EXPECT_FALSE(client->sound.EffectsOn);
        EXPECT_FALSE(client->sound.BackgroundOn);
        EXPECT_TRUE(Looped().empty());
        socket.Close();
    }
}

TEST_F(SettingsDialogTest, EffectsSwitchedOffSilenceAFollowUpAlreadyWaiting) {
    Opened();
    sound::PlayBombSounds(*client, sound::Speaker{"", "", 1, 3}, 12, 1, 0);
    Switch(sound::kEffectsRow);
    sound.calls.clear();
    Second(1);
    EXPECT_TRUE(Played().empty());
}

TEST_F(SettingsDialogTest, UnloadStopsTheBackgroundWhateverTheFunctionSoundsSwitch) {
    Opened();
    Switch(sound::kFunctionSoundsRow);
    Switch(sound::kBackgroundRow);
    Switch(sound::kBackgroundRow);
    sound.calls.clear();
    sound::CloseSound(*client);
    EXPECT_EQ(Stops(), 1);
}

}  // namespace
}  // namespace tw::testing
