// The sound settings dialog in its own window over the real table view: its
// buttons, clicked as a person clicks them, switch the background, the
// effects, the voices and the felt, and Cancel switches them back.
#include <QImage>
#include <QTest>

#include "client_fixture.h"
#include "known_deal.h"
#include "net/protocol/bidding_messages.h"
#include "net/protocol/deal_messages.h"
#include "platform/qt/art/picture_art.h"
#include "platform/qt/form_view.h"
#include "sound/settings_dialog.h"

namespace tw::testing {
namespace {

using platform::qt::FormView;
using platform::qt::art::PictureArt;
using protocol::PointsBidding;

class SettingsDialogViewTest : public ClientFixture {
protected:
    void SetUp() override {
        ClientFixture::SetUp();
        desktop.screen = {1024, 768};  // the large table, which has two felts
        StartAndLogIn();
        Deliver(FirstSeatDeal(*client));
        Ticks(2);
        auto pictures = [this](int id) { return art.Picture(id); };
        table = std::make_unique<FormView>(client->forms.MainForm, pictures);
        dialog = std::make_unique<FormView>(client->forms.VosSet, pictures);
        table->Sync();
        dialog->Sync();
    }

    // A real click inside the element, as a person makes it.
    void Press(FormView &view, const char *name, int index, int dx = -1) {
        view.Sync();
        const platform::Element &element = view.Model()(name, index);
        ASSERT_TRUE(element.Visible) << name << "(" << index << ")";
        QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier,
                          QPoint(element.Left + (dx >= 0 ? dx : element.Width / 2),
                                 element.Top + element.Height / 2));
        table->Sync();
        dialog->Sync();
    }
    void Switch(int row) { Press(*dialog, "Command2", row); }
    // What the settings tool button does.
    void ToolButton() {
        sound::ToggleSettingsDialog(*client);
        table->Sync();
        dialog->Sync();
    }

    // The sounds the device was asked to play (once or looping) since the
    // last look, by file name.
    std::vector<std::string> Played() {
        std::vector<std::string> files;
        for (const auto &call : sound.calls) {
            if (call.What == "play" || call.What == "loop") {
                files.push_back(call.Path.substr(call.Path.rfind('/') + 1));
            }
        }
        sound.calls.clear();
        return files;
    }

    // Position 1 bids 10 points: its voice says so.
    bool BidIsSpoken() {
        PointsBidding bidding;
        bidding.Phase = PointsBidding::kStarts;
        bidding.SeatMask = 2;
        Deliver(bidding.Encode());
        Ticks(2);
        bidding.Phase = PointsBidding::kReported;
        bidding.Points = 10;
        Deliver(bidding.Encode());
        Ticks(2);
        for (const std::string &file : Played()) {
            if (file.front() == 'v' && file.ends_with("01.wav")) {
                return true;
            }
        }
        return false;
    }

    // A click on the first hand card raises or lowers it with its effect.
    bool CardClickSounds() {
        Press(*table, "cardImage0", 0, 4);
        for (const std::string &file : Played()) {
            if (file == "sys020.wav" || file == "sys030.wav") {
                return true;
            }
        }
        return false;
    }

    // The felt as the table window shows it: more blue than green, or not.
    bool FeltIsBlue() {
        table->Sync();
        const QImage image = table->grab().toImage();
        long long green = 0;
        long long blue = 0;
        for (int y = 120; y < 500; y += 7) {
            for (int x = 0; x < image.width(); x += 7) {
                const QColor colour = image.pixelColor(x, y);
                green += colour.green();
                blue += colour.blue();
            }
        }
        return blue > green;
    }

    PictureArt art;
    std::unique_ptr<FormView> table;
    std::unique_ptr<FormView> dialog;
};

TEST_F(SettingsDialogViewTest, TheDialogSwitchesTheBackgroundEffectsVoicesAndFelt) {
    ToolButton();
    ASSERT_TRUE(client->forms.VosSet.Visible);
    ASSERT_TRUE(dialog->isVisible());
    Played();

    Switch(0);
    EXPECT_EQ(sound.calls.size(), 1u);
    EXPECT_EQ(sound.calls[0].What, "stop");
    sound.calls.clear();
    Switch(0);
    EXPECT_EQ(Played(), std::vector<std::string>{"majiang.wav"});
    EXPECT_EQ(sound.calls.size(), 0u);

    EXPECT_FALSE(FeltIsBlue());
    Switch(1);
    Switch(2);
    Switch(3);
    EXPECT_FALSE(CardClickSounds());
    EXPECT_FALSE(BidIsSpoken());
    EXPECT_TRUE(FeltIsBlue());

    Press(*dialog, "Command1", 1);  // Cancel
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(CardClickSounds());
    EXPECT_TRUE(BidIsSpoken());
    EXPECT_FALSE(FeltIsBlue());
}

TEST_F(SettingsDialogViewTest, ClosingTheWindowKeepsTheChanges) {
    ToolButton();
    Switch(1);
    dialog->close();
    EXPECT_FALSE(client->forms.VosSet.Visible);
    dialog->Sync();
    EXPECT_FALSE(dialog->isVisible());
    ToolButton();
    Press(*dialog, "Command1", 1);  // Cancel: nothing is left to undo
    EXPECT_FALSE(client->sound.EffectsOn);
    EXPECT_FALSE(CardClickSounds());
}

}  // namespace
}  // namespace tw::testing
