// The harnesses of the client's fuzz targets.
#include "client_harness.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "client/client.h"
#include "fake_world.h"
#include "net/command_line.h"
#include "net/protocol/session_messages.h"
#include "net/startup.h"
#include "platform/window_message_frame.h"
#include "records/game_records.h"
#include "table/forms.h"

namespace tw::fuzz {

namespace {

// One step of the virtual clock, used by every harness; waits are counted in these steps.
constexpr platform::Milliseconds kTick{50};

struct Chunk {
    std::span<const std::uint8_t> Bytes;
    // Clock steps that run after the chunk is delivered.
    int TicksAfter = 2;
};

// The client loads, and its connect is accepted after four ticks. A login reply whose Result is 1
// is delivered before any fuzzed chunk.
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
        // A connection that the client closed or dropped gets no bytes. A new connect by the
        // client is accepted instead, and that chunk's bytes are skipped.
        if (socket.State() == platform::SocketState::Connected) {
            socket.Deliver({chunk.Bytes.begin(), chunk.Bytes.end()});
        } else if (socket.Connecting()) {
            socket.Accept();
        }
        clock.Advance(chunk.TicksAfter * kTick);
        // The client's replies are thrown away so the sent list does not grow over the run.
        socket.TakeSent();
    }
    // Let every pause, wait and clock run out.
    clock.Advance(platform::Milliseconds{70000});
}

void RunWorld(const std::vector<Chunk> &chunks) {
    fakes::FakeWorld world;
    // A recording window under that caption answers what the client sends or posts to it, so the
    // hub reports that the window exists.
    world.hub.AddRecordingWindow("Brelholt");
    // Declared after world, so the client is destroyed before the services it was built on.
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
        // Example: control 5 takes up to 16 bytes and 6 ticks, and control 0 takes one byte and
        // one tick. A control byte at the very end makes an empty chunk.
        const std::size_t length = std::min<std::size_t>(data.size() - at, 1 + control * 3u);
        chunks.push_back({data.subspan(at, length), 1 + control % 8});
        at += length;
    }
    RunWorld(chunks);
}

void RunClientOnServerChunks(const std::vector<std::vector<std::uint8_t>> &chunks) {
    std::vector<Chunk> pieces;
    for (const auto &chunk : chunks) {
        // Chunks that are given whole each get the same two ticks.
        pieces.push_back({chunk, 2});
    }
    RunWorld(pieces);
}

std::vector<TimedPiece> SplitTimedPieces(std::span<const std::uint8_t> data) {
    std::vector<TimedPiece> pieces;
    std::size_t at = 0;
    while (at < data.size()) {
        TimedPiece piece;
        // Example: the bytes 3, 16, 0 and then sixteen bytes make a piece that waits 300 ms and
        // carries 16 bytes. The length is two bytes, low byte first, and is cut to what is left.
        piece.Wait = std::chrono::milliseconds{100 * data[at++]};
        std::size_t length = 0;
        for (int i = 0; i < 2 && at < data.size(); ++i) {
            length |= std::size_t{data[at++]} << (8 * i);
        }
        length = std::min(length, data.size() - at);
        piece.Bytes = data.subspan(at, length);
        at += length;
        pieces.push_back(piece);
    }
    return pieces;
}

void RunClientThroughProxy(std::span<const std::uint8_t> data) {
    fakes::FakeWorld world;
    world.hub.AddRecordingWindow("Brelholt");
    auto client = std::make_unique<Client>(
        world.Services("fuzz$key$127.0.0.1$4000$Room$5$127.0.0.1$1080$user$secret$"));
    try {
        net::MainForm_Form_Load(*client);
        // Only one tick passes before the accept here, not four as in Run.
        world.clock.Advance(kTick);
        world.socket.Accept();  // the proxy takes the connection; the greeting goes out
        for (const TimedPiece &piece : SplitTimedPieces(data)) {
            world.clock.Advance(piece.Wait);
            if (world.socket.State() == platform::SocketState::Connected) {
                world.socket.Deliver({piece.Bytes.begin(), piece.Bytes.end()});
            } else if (world.socket.Connecting()) {
                world.socket.Accept();
            }
            world.clock.Advance(kTick);
            world.socket.TakeSent();
        }
        world.clock.Advance(platform::Milliseconds{70000});
    } catch (const platform::TerminateRequest &) {
        // The client ended itself.
    }
}

void RunClientFromCommandLine(std::span<const std::uint8_t> data) {
    const std::string line(data.begin(), data.end());
    // The client parses the command line its arguments make (the game hall
    // passes it as one argument): split at blanks, as a shell would.
    std::vector<std::string> words{"tarnwick"};
    // Splitting at every blank keeps empty words. Two blanks between a and b give a, an empty word
    // and b; an empty line gives one empty word.
    for (std::size_t at = 0; at <= line.size();) {
        const std::size_t blank = std::min(line.find(' ', at), line.size());
        words.push_back(line.substr(at, blank - at));
        at = blank + 1;
    }
    // The pointers borrow from words, which stays unchanged while they are in use.
    std::vector<const char *> arguments;
    for (const std::string &word : words) {
        arguments.push_back(word.c_str());
    }
    // The client is built on the line that JoinArguments makes from the split words, so the fuzzer
    // reaches the parser through the same joining step.
    const std::string joined =
        net::JoinArguments(static_cast<int>(arguments.size()), arguments.data());

    fakes::FakeWorld world;
    world.hub.AddRecordingWindow("Brelholt");
    auto client = std::make_unique<Client>(world.Services(joined));
    try {
        net::MainForm_Form_Load(*client);
        // Four rounds of 200 ms, each accepting any pending connect; the server sends no bytes.
        for (int step = 0; step < 4; ++step) {
            world.clock.Advance(4 * kTick);
            if (world.socket.Connecting()) {
                world.socket.Accept();
            }
        }
    } catch (const platform::TerminateRequest &) {
        // A command line that does not parse ends the client.
    }
}

void RunClientOnWindowFrames(std::span<const std::uint8_t> data) {
    fakes::FakeWorld world;
    world.hub.AddRecordingWindow("Brelholt");
    auto client = std::make_unique<Client>(world.Services("fuzz$key$127.0.0.1$4000$Room$0$$0$$$"));
    try {
        net::MainForm_Form_Load(*client);
        world.clock.Advance(kTick);
        world.socket.Accept();
        protocol::LoginResult accepted;
        accepted.Result = 1;
        const protocol::Packet login = accepted.Encode();
        world.socket.Deliver({login.begin(), login.end()});
        world.clock.Advance(2 * kTick);

        for (const TimedPiece &piece : SplitTimedPieces(data)) {
            world.clock.Advance(piece.Wait);
            // The reader sees the connection's bytes grow until it can judge them.
            platform::FrameReading reading;
            // Prefixes of growing size are fed to the reader until one gets a verdict other than
            // Incomplete.
            for (std::size_t size = 1; size <= piece.Bytes.size(); ++size) {
                reading = platform::ReadWindowFrame(piece.Bytes.first(size));
                if (reading.Status != platform::FrameReading::Verdict::Incomplete) {
                    break;
                }
            }
            if (reading.Status == platform::FrameReading::Verdict::Whole) {
                // A frame read is the frame that was sent.
                const platform::WindowFrameBytes again =
                    platform::EncodeWindowFrame(reading.Mode, reading.Message);
                const auto frame = piece.Bytes.first(platform::kWindowFrameSize);
                // The abort makes the fuzzer report any frame that does not encode back to its own
                // bytes.
                if (!std::equal(again.begin(), again.end(), frame.begin(), frame.end())) {
                    std::abort();
                }
                // Frames in Send mode are answered at once. Posted frames are queued and then
                // handed over straight away.
                if (reading.Mode == platform::FrameMode::Send) {
                    world.hub.Send(table::kTableCaption, reading.Message);
                } else {
                    world.hub.Post(table::kTableCaption, reading.Message);
                    world.hub.DeliverPosted();
                }
            }
            if (world.socket.Connecting()) {
                world.socket.Accept();
            }
            world.clock.Advance(kTick);
            world.socket.TakeSent();
        }
        world.clock.Advance(platform::Milliseconds{70000});
    } catch (const platform::TerminateRequest &) {
        // The game hall told the table to close, or the client ended itself.
    }
}

namespace {

// A folder of one run's own, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tw-records-fuzz-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place, so the string is passed as writable memory.
        // Without a folder the run cannot go on.
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        // The error_code overload keeps the destructor from throwing if the removal fails.
        std::filesystem::remove_all(path_, ignored);
    }
    // Copying is turned off, so each folder is removed only once.
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;
    const std::string &Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace

void RunClientOnRecordsFile(std::span<const std::uint8_t> data) {
    ScratchFolder folder;
    {
        // The stream closes at the end of this block, so the bytes are on disk before the client
        // is built.
        std::ofstream file(folder.Path() + "/info.lz", std::ios::binary);
        file.write(reinterpret_cast<const char *>(data.data()),
                   static_cast<std::streamsize>(data.size()));
    }
    fakes::FakeWorld world;
    // The client's state folder is the scratch folder that holds the fuzzed file.
    world.desktop.stateFolder = folder.Path();
    auto client = std::make_unique<Client>(world.Services("fuzz$key$127.0.0.1$4000$Room$0$$0$$$"));
    platform::Form &score = client->forms.Score;
    // The game the file speaks of most: the first byte picks a number.
    const int chosen = data.empty() ? 1 : 1 + data[0] % 4;
    // The chosen record is read first, then records 1 to 4. After each read, every list must stay
    // within kMaxRecordLines or the run aborts.
    for (int n = 0; n <= 4; ++n) {
        records::ReadGameRecord(*client, n == 0 ? chosen : n);
        for (const int list : records::kRecordedLists) {
            if (score("State", list).Lines.size() > records::kMaxRecordLines) {
                std::abort();
            }
        }
    }
    // A sheet written into the hostile file comes back as it was.
    const std::vector<std::string> sheet = {"  底分      10", " 炸弹 x2", "", "  合计  -40 ", "|"};
    // The sheet has blanks at both ends, an empty line and a lone bar, and all of them must
    // survive the write and the read back.
    for (const int list : records::kRecordedLists) {
        score("State", list).Lines = sheet;
    }
    // The sheet is written into the file the fuzzer made. The lists are then cleared, so only the
    // read below can fill them again.
    records::WriteGameRecord(*client, chosen);
    for (const int list : records::kRecordedLists) {
        score("State", list).Lines.clear();
    }
    records::ReadGameRecord(*client, chosen);
    for (const int list : records::kRecordedLists) {
        if (score("State", list).Lines != sheet) {
            std::abort();
        }
    }
}

}  // namespace tw::fuzz
