// The packet-stream harness.
#include "client_harness.h"

#include <algorithm>
#include <memory>

#include "client/client.h"
#include "fake_world.h"
#include "net/protocol/session_messages.h"
#include "net/startup.h"

namespace tw::fuzz {

namespace {

constexpr platform::Milliseconds kTick{50};

struct Chunk {
    std::span<const std::uint8_t> Bytes;
    int TicksAfter = 2;
};

void Run(fakes::FakeClock &clock, fakes::FakeSocket &socket, Client &client,
         const std::vector<Chunk> &chunks) {
    net::MainForm_Form_Load(client);
    clock.Advance(4 * kTick);
    socket.Accept();
    protocol::LoginResult accepted;
    accepted.Result = 1;
    const protocol::Packet login = accepted.Encode();
    socket.Deliver({login.begin(), login.end()});
    clock.Advance(2 * kTick);

    for (const Chunk &chunk : chunks) {
        if (socket.State() == platform::SocketState::Connected) {
            socket.Deliver({chunk.Bytes.begin(), chunk.Bytes.end()});
        } else if (socket.Connecting()) {
            socket.Accept();
        }
        clock.Advance(chunk.TicksAfter * kTick);
        socket.TakeSent();
    }
    // Let every pause, wait and clock run out.
    clock.Advance(platform::Milliseconds{70000});
}

void RunWorld(const std::vector<Chunk> &chunks) {
    fakes::FakeWorld world;
    world.hub.AddRecordingWindow("Brelholt");
    auto client = std::make_unique<Client>(world.Services("fuzz$key$127.0.0.1$4000$Room$0$$0$$$"));
    try {
        Run(world.clock, world.socket, *client, chunks);
    } catch (const platform::TerminateRequest &) {
        // The client ended itself: the fatal path of a malformed packet.
    }
}

}  // namespace

void RunClientOnServerBytes(std::span<const std::uint8_t> data) {
    // The first byte of each piece says how long the chunk is and how many
    // ticks follow it.
    std::vector<Chunk> chunks;
    std::size_t at = 0;
    while (at < data.size()) {
        const std::uint8_t control = data[at++];
        const std::size_t length = std::min<std::size_t>(data.size() - at, 1 + control * 3u);
        chunks.push_back({data.subspan(at, length), 1 + control % 8});
        at += length;
    }
    RunWorld(chunks);
}

void RunClientOnServerChunks(const std::vector<std::vector<std::uint8_t>> &chunks) {
    std::vector<Chunk> pieces;
    for (const auto &chunk : chunks) {
        pieces.push_back({chunk, 2});
    }
    RunWorld(pieces);
}

}  // namespace tw::fuzz
