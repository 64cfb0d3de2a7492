// The table server against clients that send garbage: seeded streams of
// random and half-valid packets, and bytes that are not packets at all. The
// server must reject them without harm and keep serving other players.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "net/protocol/packet.h"
#include "scripted_client.h"
#include "table_server.h"

namespace tw::server {
namespace {

using test::ScriptedClient;

// Our own draw: std::uniform_int_distribution differs between libraries.
std::uint32_t Draw(std::mt19937 &random, std::uint32_t bound) {
    return random() % bound;
}

protocol::Packet HostilePacket(std::mt19937 &random) {
    static constexpr std::uint8_t kTypes[] = {2, 3, 7, 16, 18, 19, 24, 28, 0, 6, 9, 255};
    protocol::Packet packet{};
    if (Draw(random, 2) == 0) {
        for (auto &byte : packet) {
            byte = static_cast<std::uint8_t>(random());
        }
    } else {
        for (std::uint32_t i = Draw(random, 10); i > 0; --i) {
            packet[Draw(random, protocol::kPacketSize)] = static_cast<std::uint8_t>(random());
        }
        packet[15] = static_cast<std::uint8_t>(Draw(random, 4));
        packet[16] = static_cast<std::uint8_t>(Draw(random, 21));
    }
    packet[protocol::kMsgTypeAt] = kTypes[Draw(random, sizeof kTypes)];
    return packet;
}

class HostileClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        ServerOptions options;
        options.Port = 0;
        options.Seed = 5;
        options.BotDelay = std::chrono::milliseconds(0);
        options.BotFill = std::chrono::milliseconds(0);
        server_ = std::make_unique<TableServer>(
            std::move(options), std::make_unique<MemoryAccountStore>(),
            [this](const std::string &line) { log_.push_back(line); });
        ASSERT_TRUE(server_->Listen());
    }

    // A well-behaved player still gets in and is given a seat.
    void ExpectASeatFor(const std::string &id) {
        ScriptedClient player(server_->Port());
        ASSERT_TRUE(player.Connected());
        player.Login(id);
        std::size_t from = 0;
        EXPECT_TRUE(player.Next(protocol::kLogin, from).has_value());
        EXPECT_TRUE(player.Next(protocol::kSeatTaken, from).has_value());
    }

    // Waits until the server has noted something that contains every piece.
    bool Noted(const std::vector<std::string> &pieces) {
        return test::WaitFor([&] {
            return std::any_of(log_.begin(), log_.end(), [&](const std::string &line) {
                return std::all_of(pieces.begin(), pieces.end(), [&](const std::string &piece) {
                    return line.find(piece) != std::string::npos;
                });
            });
        });
    }

    std::vector<std::string> log_;
    std::unique_ptr<TableServer> server_;
};

TEST_F(HostileClientTest, GarbageFromASeatedPlayerHarmsNoOne) {
    std::mt19937 random(77);
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        ScriptedClient hostile(server_->Port());
        ASSERT_TRUE(hostile.Connected());
        hostile.Login("hostile" + std::to_string(round));
        std::size_t from = 0;
        ASSERT_TRUE(hostile.Next(protocol::kSeatTaken, from).has_value());
        for (int i = 0; i < 150; ++i) {
            hostile.Send(HostilePacket(random));
        }
        // Some of it has reached the server and been turned away.
        EXPECT_TRUE(Noted({"hostile" + std::to_string(round), "ignored"}));
        ExpectASeatFor("honest" + std::to_string(round));
    }
}

TEST_F(HostileClientTest, BytesThatAreNotPacketsHarmNoOne) {
    std::mt19937 random(78);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ScriptedClient noise(server_->Port());
        ASSERT_TRUE(noise.Connected());
        protocol::Packet bytes{};
        for (int i = 0; i < 40; ++i) {
            for (auto &byte : bytes) {
                byte = static_cast<std::uint8_t>(random());
            }
            noise.SendRaw(bytes);
        }
        EXPECT_TRUE(Noted({"before a login: ignored"}));
        ExpectASeatFor("steady" + std::to_string(round));
    }
}

}  // namespace
}  // namespace tw::server
