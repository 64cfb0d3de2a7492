// Seeded streams of hostile server packets: every message type the client
// handles, with random, truncated and mostly-valid contents.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "client_harness.h"
#include "net/protocol/packet.h"
#include "net/protocol/seat_messages.h"

namespace tw::fuzz {
namespace {

// A small draw of our own: std::uniform_int_distribution differs between
// standard libraries, and these streams must be the same everywhere.
std::uint32_t Draw(std::mt19937 &random, std::uint32_t bound) {
    return random() % bound;
}

std::vector<std::uint8_t> HostilePacket(std::mt19937 &random, const platform::GbkCodec &gbk) {
    static constexpr std::uint8_t kTypes[] = {1,  2,  3,  4,  6,  9,  16, 18,
                                              19, 20, 21, 22, 23, 29, 0,  255};
    protocol::Packet packet{};
    switch (Draw(random, 3)) {
        case 0:  // noise
            for (auto &byte : packet) {
                byte = static_cast<std::uint8_t>(random());
            }
            break;
        case 1: {  // a well-formed profile with a few bytes changed
            protocol::SeatTaken seat;
            seat.OwnSeatMask = static_cast<std::uint8_t>(1u << Draw(random, 3));
            seat.SeatMask = static_cast<std::uint8_t>(1u << Draw(random, 4));
            seat.LoginId = "p" + std::to_string(Draw(random, 4));
            seat.Profile.Nickname = "玩家";
            seat.Profile.Gold = Draw(random, 2) == 0 ? Draw(random, 100000)
                                                     : std::uint64_t{random()} << 32 | random();
            packet = seat.Encode(gbk);
            for (std::uint32_t i = Draw(random, 4); i > 0; --i) {
                packet[Draw(random, protocol::kPacketSize)] = static_cast<std::uint8_t>(random());
            }
            break;
        }
        default:  // zeros with a few meaningful bytes
            for (std::uint32_t i = Draw(random, 8); i > 0; --i) {
                packet[Draw(random, protocol::kPacketSize)] = static_cast<std::uint8_t>(random());
            }
            packet[6] = static_cast<std::uint8_t>(Draw(random, 16));
            packet[15] = static_cast<std::uint8_t>(Draw(random, 5));
            break;
    }
    packet[protocol::kMsgTypeAt] = kTypes[Draw(random, sizeof kTypes)];
    return {packet.begin(), packet.end()};
}

TEST(PacketStream, HostileServersNeverBreakTheClient) {
    std::mt19937 random(20261212);
    const platform::GbkCodec serverGbk;
    for (int stream = 0; stream < 1000; ++stream) {
        SCOPED_TRACE(stream);
        std::vector<std::vector<std::uint8_t>> chunks;
        for (std::uint32_t piece = 1 + Draw(random, 12); piece > 0; --piece) {
            // Mostly whole packets, sometimes a cut one that shifts the rest.
            std::vector<std::uint8_t> packet = HostilePacket(random, serverGbk);
            if (Draw(random, 10) == 0) {
                packet.resize(Draw(random, protocol::kPacketSize));
            }
            chunks.push_back(std::move(packet));
        }
        EXPECT_NO_THROW(RunClientOnServerChunks(chunks));
    }
    // Raw bytes chunked by their own control bytes, as the fuzzer feeds them.
    for (int stream = 0; stream < 300; ++stream) {
        SCOPED_TRACE(stream);
        std::vector<std::uint8_t> data(Draw(random, 3000));
        for (auto &byte : data) {
            byte = static_cast<std::uint8_t>(random());
        }
        EXPECT_NO_THROW(RunClientOnServerBytes(data));
    }
}

}  // namespace
}  // namespace tw::fuzz
