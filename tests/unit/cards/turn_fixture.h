// A dealt table where the test sets the local hand and the play to beat, and
// then acts through the buttons, the hand and the reading dialog as the view
// reports them. The wild cards are 9s (wild rank 9).
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "cards/hand_display.h"
#include "cards/play_submission.h"
#include "net/protocol/play_messages.h"
#include "stage_fixture.h"

namespace tw::testing {

// A wild 9 with suit bit 2; the plain Card(25) is the same card unwild.
inline const rules::CardCode kWildNine = Card(25, true);

class TurnFixture : public StageFixture {
protected:
    // Dealt, with this hand in cardImage0(0..) from the left, all lowered.
    void Hand(std::initializer_list<rules::CardCode> cards) {
        game::HandRecord &hand = client->game.seats.Hands[0];
        for (game::CardSlot &card : hand.Cards) {
            card = {};
        }
        hand.CardCount = 0;
        for (int slot = 0; slot < game::kMaxCards; ++slot) {
            Main("cardImage0", slot).Visible = false;
        }
        for (rules::CardCode code : cards) {
            const int slot = hand.CardCount++;
            hand.Cards[static_cast<std::size_t>(slot)] = {code, static_cast<std::int16_t>(slot)};
            platform::Element &picture = Main("cardImage0", slot);
            picture.Top = client->game.HandTop;
            picture.Visible = true;
        }
        cards::LayOutHand(*client);
    }

    // The ids of the cards in the local hand, in hand order.
    std::vector<int> HandIds() {
        std::vector<int> ids;
        const game::HandRecord &hand = client->game.seats.Hands[0];
        for (int k = 0; k < hand.CardCount; ++k) {
            ids.push_back(rules::CardIdOf(hand.Cards[static_cast<std::size_t>(k)].Code));
        }
        return ids;
    }

    // The turn comes to the local player: a free lead when kind is 0.
    void MyTurn(int kind = 0, const std::vector<std::int16_t> &ranks = {}) {
        game::GameState &game = client->game;
        game.round.LastPlayKind = kind;
        game.round.LastPlayCount = static_cast<std::int16_t>(ranks.size());
        std::copy(ranks.begin(), ranks.end(), game.round.LastPlayRanks.begin());
        cards::OpenPlayPrompt(*client, kind == 0);
        sound.calls.clear();
    }

    void MouseDown(const std::string &name, int index, platform::MouseButton button) {
        platform::Form &main = client->forms.MainForm;
        main.Events.MouseDown(main(name, index), button, 0, 0, 0);
    }
    // Left clicks on the cards at these hand positions.
    void Raise(const std::vector<int> &positions) {
        for (int position : positions) {
            MouseDown("cardImage0",
                      client->game.seats.Hands[0].Cards[static_cast<std::size_t>(position)].Slot,
                      platform::MouseButton::Left);
        }
    }
    bool IsRaised(int slot) { return Main("cardImage0", slot).Top < client->game.HandTop; }

    platform::Element &Dialog(const std::string &name, int index = -1) {
        return client->forms.frmSelect(name, index);
    }
    void ClickDialog(const std::string &name, int index = -1) {
        platform::Form &dialog = client->forms.frmSelect;
        dialog.Events.Click(dialog(name, index));
    }
    // The captions of the reading labels the dialog shows now.
    std::vector<std::string> ShownReadings() {
        std::vector<std::string> shown;
        for (int k = 0; k < 10; ++k) {
            if (Dialog("lbSelect", k).Visible) {
                shown.push_back(Dialog("lbSelect", k).Caption);
            }
        }
        return shown;
    }

    // The plays and passes sent since the last call, after the ticks that
    // write them.
    std::vector<protocol::PlayRequest> SentPlays() {
        Ticks(3);
        std::vector<protocol::PlayRequest> plays;
        for (const protocol::Packet &packet : SentPackets()) {
            EXPECT_EQ(packet[protocol::kMsgTypeAt], 7);
            plays.push_back(protocol::PlayRequest::Decode(packet));
        }
        return plays;
    }
    std::vector<protocol::Packet> SentRaw() {
        Ticks(3);
        return SentPackets();
    }

    // The play prompt is closed in every part.
    void ExpectPromptClosed() {
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_FALSE(Main("Operation", i).Visible);
            EXPECT_FALSE(Main("Operation", i).Enabled);
        }
        EXPECT_FALSE(client->game.round.MyTurn);
        EXPECT_FALSE(client->game.round.AwaitingMyPlay);
        EXPECT_FALSE(client->forms.frmSelect.Visible);
        EXPECT_TRUE(client->forms.MainForm.Enabled);
        EXPECT_FALSE(client->forms.ChuPai.Visible);
    }
};

}  // namespace tw::testing
