// The log of each game the client plays: every Packet of the game as it was
// received and sent, with its time, one file per game in the state folder,
// written as the game goes; and the reader that takes a log apart again.
//
// File layout (all numbers little-endian):
//   header, 124 bytes
//     0    8   magic "TWGAMLOG"
//     8    2   version (1)
//     10   2   flags: bit 0 = the sound device was available
//     12   4   the table's chance draws (minstd_rand state) when the log began
//     16   8   wall-clock start, seconds since 1970
//     24   32  login id, UTF-8, zero-padded
//     56   64  the table's location text, UTF-8, zero-padded (cut at 63 bytes)
//     120  4   CRC-32 of bytes 0..119
//   records, 288 bytes each, until the end of the file
//     0    1   kind: 1 received before the game, 2 received, 3 sent
//     1    3   zero
//     4    4   milliseconds since the log began
//     8    4   heartbeat ticks since the log began
//     12   272 the Packet
//     284  4   CRC-32 of bytes 0..283 of the record
// A record is written with one fwrite and flushed, so a crash loses at most
// the record in flight and leaves a file whose whole records still read.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "net/protocol/packet.h"
#include "platform/game_log_files.h"

namespace tw {
class Client;
}

namespace tw::records {

inline constexpr std::array<char, 8> kGameLogMagic = {'T', 'W', 'G', 'A', 'M', 'L', 'O', 'G'};
inline constexpr std::uint16_t kGameLogVersion = 1;
inline constexpr std::size_t kGameLogHeaderSize = 124;
inline constexpr std::size_t kGameLogRecordSize = 288;
inline constexpr std::size_t kGameLogLoginIdSize = 32;
inline constexpr std::size_t kGameLogLocationSize = 64;
// The folder keeps this many games; the oldest beyond go when a game starts.
inline constexpr std::size_t kGameLogsKept = 50;
// Earlier Packets of the table kept for the start of the next log.
inline constexpr std::size_t kGameLogContextLimit = 64;
// A log larger than this is not a game's log; only its start is read.
inline constexpr std::size_t kGameLogReadLimit = 16u << 20;
inline constexpr const char *kGameLogExtension = ".twlog";

enum class RecordKind : std::uint8_t {
    Context = 1,   // received before the deal: the login result, seats, last sheet
    Received = 2,  // received during the game
    Sent = 3,      // written to the socket during the game
};

struct GameLogHeader {
    bool SoundAvailable = false;
    std::uint32_t Draws = 1;
    std::int64_t StartSeconds = 0;
    std::string LoginId;
    std::string Location;
};

struct GameLogRecord {
    RecordKind Kind = RecordKind::Received;
    std::uint32_t Milliseconds = 0;
    std::uint32_t Tick = 0;
    protocol::Packet Packet{};
};

// Where and why a log stops being whole.
struct GameLogDamage {
    std::size_t RecordNumber = 0;  // the first record that could not be read (0-based)
    std::size_t Offset = 0;        // its byte offset in the file
    std::string Reason;
};

struct GameLog {
    GameLogHeader Header;
    std::vector<GameLogRecord> Records;  // every whole record before any damage
    std::optional<GameLogDamage> Damage;
};

// The folder of the game logs inside the user's state folder.
std::string GameLogFolder(const std::string &stateFolder);

// CRC-32 (the zlib polynomial) of the bytes.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

std::vector<std::uint8_t> EncodeGameLogHeader(const GameLogHeader &header);
std::array<std::uint8_t, kGameLogRecordSize> EncodeGameLogRecord(const GameLogRecord &record);

// Takes a log's bytes apart; never throws, whatever the bytes.
GameLog ParseGameLog(std::span<const std::uint8_t> bytes);
// Reads and parses a file; nothing when it cannot be opened.
std::optional<GameLog> ReadGameLog(platform::GameLogFiles &files, const std::string &path);

// The logs in a folder, newest first (the names sort by time).
std::vector<std::string> ListGameLogs(platform::GameLogFiles &files, const std::string &folder);

// The heartbeat began a tick.
void CountGameLogTick(Client &client);
// The dispatcher is about to handle this Packet.
void LogReceivedPacket(Client &client, const protocol::Packet &packet);
// The send queue wrote this Packet to the socket.
void LogSentPacket(Client &client, const protocol::Packet &packet);
// Ends the log being written, if any.
void CloseGameLog(Client &client);

}  // namespace tw::records
