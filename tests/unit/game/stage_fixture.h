// A dealt table for the suites of the landlord stage, the kicks and the
// clocks: the local player sits at seat mask 1, so seat mask 2 is table
// position 1 and seat mask 4 table position 2.
#pragma once

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "cards/rules/card.h"
#include "client_fixture.h"
#include "game/table_lifecycle.h"
#include "net/protocol/bidding_messages.h"
#include "net/protocol/deal_messages.h"
#include "net/protocol/kick_messages.h"
#include "net/protocol/play_messages.h"
#include "net/tick_channels.h"

namespace tw::testing {

// Card id as the table server numbers them: rank 3 + id / 4, suit id % 4.
inline rules::CardCode Card(int id, bool wild = false) {
    if (id >= 52) {
        return rules::MakeCard(id, 0, id == 52 ? rules::kSmallJokerRank : rules::kBigJokerRank, 1);
    }
    return rules::MakeCard(id, wild ? 1 : 0, 3 + id / 4, 1 << (id % 4));
}

// A wild card as a play reports it: the reading rank in the high nibble of
// its lowest byte.
inline protocol::WireCard ReadAs(protocol::WireCard wild, int readingRank) {
    return (wild & ~0xF0u) | static_cast<protocol::WireCard>(readingRank << 4);
}

// The report of a seat's play (no cards: a pass) and of the seat to act next.
inline protocol::Packet Report(std::uint8_t acting, std::uint8_t next,
                               std::vector<protocol::WireCard> cards = {}, int kind = 0,
                               bool freeLead = false) {
    protocol::PlayReport report;
    report.ActingSeatMask = acting;
    report.NextSeatMask = next;
    report.FreeLead = freeLead;
    report.Kind = static_cast<std::uint8_t>(kind);
    report.Count = static_cast<std::uint8_t>(cards.size());
    std::copy(cards.begin(), cards.end(), report.Cards.begin());
    return report.Encode();
}

// Seat masks seen from the local player (seat mask 1).
inline constexpr std::array<std::uint8_t, 3> kMaskOf = {1, 2, 4};

// Three cards no dealt hand of this fixture holds: the 2 of suit 1, the 4 of
// suit 2 and the jack of suit 2.
inline const std::array<protocol::WireCard, protocol::kBottomCards> kBottom = {Card(49), Card(5),
                                                                               Card(33)};

class StageFixture : public ClientFixture {
protected:
    static protocol::Packet Deal(std::uint8_t wildCount = 2) {
        protocol::Deal deal;
        const int ids[] = {0, 53, 4, 8, 12, 16, 20, 24, 25, 28, 32, 36, 40, 44, 52, 2, 27};
        for (int i = 0; i < protocol::kDealtCards; ++i) {
            deal.Hand[static_cast<std::size_t>(i)] = Card(ids[i], ids[i] == 25);
        }
        deal.WildCard = Card(25, true);
        deal.WildCardCount = wildCount;
        deal.WildCards = {Card(25, true), Card(26, true), Card(27, true), Card(24, true)};
        return deal.Encode();
    }

    // Logged in, seated at seat mask 1, the deal in hand; sounds and sent
    // packets so far forgotten.
    void Dealt(std::uint8_t wildCount = 2) {
        StartAndLogIn();
        game::ResetTable(*client);  // as when the third player sat down
        client->game.seats.Hands[0].SeatBit = 1;
        Receive(Deal(wildCount));
        sound.calls.clear();
        Sent();
    }

    // Delivers a packet and runs the ticks that hand it to its handler.
    void Receive(const protocol::Packet &packet) {
        Deliver(packet);
        Ticks(2);
    }
    void Second(int count = 1) { Ticks(20 * count); }

    static protocol::Packet CallMessage(std::uint8_t askedMask, std::uint8_t prompt,
                                        std::uint8_t reportedMask = 0, std::uint8_t action = 0) {
        protocol::CallStage stage;
        stage.AskedSeatMask = askedMask;
        stage.Prompt = prompt;
        stage.ReportedSeatMask = reportedMask;
        stage.Action = action;
        return stage.Encode();
    }
    static protocol::Packet CalledMessage(std::uint8_t landlordMask, std::uint32_t baseScore) {
        protocol::CallStage stage;
        stage.ReportedSeatMask = landlordMask;
        stage.Action = protocol::CallStage::kCalled;
        stage.BaseScore = baseScore;
        return stage.Encode();
    }
    static protocol::Packet BottomMessage(
        std::uint8_t landlordMask,
        const std::array<protocol::WireCard, protocol::kBottomCards> &cards = kBottom) {
        protocol::CallStage stage;
        stage.ReportedSeatMask = landlordMask;
        stage.BottomCardMessage = true;
        stage.BottomCards = cards;
        return stage.Encode();
    }
    static protocol::Packet BidMessage(
        std::uint8_t phase, std::uint8_t seatMask, std::uint8_t points = 0,
        const std::array<protocol::WireCard, protocol::kBottomCards> &cards = kBottom) {
        protocol::PointsBidding bidding;
        bidding.Phase = phase;
        bidding.SeatMask = seatMask;
        bidding.Points = points;
        bidding.BottomCards = cards;
        return bidding.Encode();
    }
    static protocol::Packet KickMessage(std::uint8_t offerMask, std::uint8_t offerLevel,
                                        std::uint8_t reportedMask = 0, std::uint8_t answer = 0) {
        protocol::KickReport report;
        report.OfferSeatMask = offerMask;
        report.OfferLevel = offerLevel;
        report.ReportedSeatMask = reportedMask;
        report.Answer = answer;
        return report.Encode();
    }

    platform::Element &Main(const std::string &name, int index = -1) {
        return client->forms.MainForm(name, index);
    }
    // A click as the view reports it: through the form's routing.
    void Click(const std::string &name, int index) {
        platform::Form &main = client->forms.MainForm;
        main.Events.Click(main(name, index));
    }
    bool Armed(int channel) const {
        return client->net.Channels[static_cast<std::size_t>(channel)].Armed;
    }

    // Packets written to the socket since the last call.
    std::vector<protocol::Packet> SentPackets() {
        std::vector<protocol::Packet> packets;
        for (const fakes::Bytes &bytes : Sent()) {
            EXPECT_EQ(bytes.size(), protocol::kPacketSize);
            protocol::Packet packet{};
            std::copy_n(bytes.begin(), std::min(bytes.size(), packet.size()), packet.begin());
            packets.push_back(packet);
        }
        return packets;
    }

    // File names of the sounds played once since the last clear.
    std::vector<std::string> Played() const {
        std::vector<std::string> played;
        for (const auto &call : sound.calls) {
            if (call.What == "play") {
                played.push_back(call.Path.substr(call.Path.rfind('/') + 1));
            }
        }
        return played;
    }
    // What a player can see of every element of the table window.
    std::map<std::string, std::string> Snapshot() const {
        std::map<std::string, std::string> seen;
        for (const platform::Element &e : client->forms.MainForm.Elements()) {
            seen[e.Name + "(" + std::to_string(e.Index) + ")"] =
                std::to_string(e.Visible) + std::to_string(e.Enabled) + " " +
                std::to_string(e.Picture) + " " + std::to_string(e.Left) + "," +
                std::to_string(e.Top) + " " + std::to_string(e.ForeColor) + " " + e.Caption;
        }
        return seen;
    }
    // The elements whose state differs between two snapshots.
    static std::vector<std::string> Changed(const std::map<std::string, std::string> &before,
                                            const std::map<std::string, std::string> &after) {
        std::vector<std::string> changed;
        for (const auto &[name, state] : after) {
            auto found = before.find(name);
            if (found == before.end() || found->second != state) {
                changed.push_back(name);
            }
        }
        return changed;
    }

    int Warnings() const {
        const std::vector<std::string> played = Played();
        return static_cast<int>(std::count(played.begin(), played.end(), "tishi.wav"));
    }
};

}  // namespace tw::testing
