// The game logs: writing them as the game goes, reading them back.
#include "records/game_log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <sstream>

#include "client/client.h"

namespace tw::records {

namespace {

// Byte offsets of the header fields, matching the layout in game_log.h; the magic takes bytes
// 0..7, so the version starts right after it.
constexpr std::size_t kVersionAt = 8;
constexpr std::size_t kFlagsAt = 10;
constexpr std::size_t kDrawsAt = 12;
constexpr std::size_t kStartAt = 16;
constexpr std::size_t kLoginIdAt = 24;
constexpr std::size_t kLocationAt = 56;
constexpr std::size_t kHeaderCrcAt = 120;
// Offsets inside one record: bytes 1..3 stay zero, and the checksum follows the Packet, so it
// covers every byte before it.
constexpr std::size_t kRecordMillisecondsAt = 4;
constexpr std::size_t kRecordTickAt = 8;
constexpr std::size_t kRecordPacketAt = 12;
constexpr std::size_t kRecordCrcAt = kRecordPacketAt + protocol::kPacketSize;
// Bit 0 of the header's flags field; the reader tests only this bit and ignores the others.
constexpr std::uint16_t kSoundFlag = 1;
// A log's name: date, time and a counter, so that names sort by age.
constexpr const char *kNameFormat = "%Y%m%d-%H%M%S";
// The counter is printed with four digits, so it wraps here: after 9999 the next log is numbered
// 0000.
constexpr int kCounterLimit = 10000;

// Builds the lookup table for the reflected CRC-32 at compile time; Crc32 below takes one entry
// per input byte instead of eight shifts.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

// Writes the low width bytes of value, least significant first: value 0x0102 with width 2 puts
// 0x02 then 0x01.
template <typename Bytes>
void PutLittle(Bytes &bytes, std::size_t at, std::uint64_t value, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// The inverse of PutLittle; the caller must make sure at + width fits in bytes, which every caller
// does after checking the header or record size.
std::uint64_t GetLittle(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        value |= std::uint64_t{bytes[at + i]} << (8 * i);
    }
    return value;
}

// The field's bytes must already be zero, as the header vector is zero-filled, so copying at most
// size - 1 bytes leaves a terminator: a 70-byte location keeps 63 bytes.
void PutText(std::vector<std::uint8_t> &bytes, std::size_t at, std::size_t size,
             const std::string &text) {
    // One byte stays zero: the field always ends.
    const std::size_t n = std::min(text.size(), size - 1);
    std::copy_n(text.begin(), n, bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

// Stops at the first zero byte or after size bytes, whichever comes first, so a field filled to
// the end still reads without running into the next one.
std::string GetText(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t size) {
    std::string text;
    for (std::size_t i = 0; i < size && bytes[at + i] != 0; ++i) {
        text += static_cast<char>(bytes[at + i]);
    }
    return text;
}

// The messages that set up a table before a game: they are kept so that a log opened at a later
// deal can replay the seats, readiness and last sheet first.
bool IsContextMessage(std::uint8_t msgType) {
    switch (msgType) {
        case protocol::kLogin:
        case protocol::kReadyOrLeave:
        case protocol::kSeatTaken:
        case protocol::kSeatLeft:
        case protocol::kRemoved:
        case protocol::kReady:
        case protocol::kReconnectResult:
        case protocol::kScoreSheet:
            return true;
        default:
            return false;
    }
}

void KeepContext(GameLogState &log, const protocol::Packet &packet) {
    const std::uint8_t msgType = packet[protocol::kMsgTypeAt];
    if (!IsContextMessage(msgType)) {
        return;
    }
    if (msgType == protocol::kLogin) {
        // A new login starts the table afresh.
        log.Context.clear();
    }
    if (msgType == protocol::kScoreSheet) {
        // The last game's sheet: the players' gold and levels as the next
        // game starts with them; an earlier sheet says nothing more.
        std::erase_if(log.Context, [](const protocol::Packet &kept) {
            return kept[protocol::kMsgTypeAt] == protocol::kScoreSheet;
        });
    }
    // At the limit the oldest kept Packet goes, except a login result at the front: with 64 kept
    // and a login first, the second entry is erased, and the new Packet keeps the count at 64.
    if (log.Context.size() >= kGameLogContextLimit) {
        // The login result stays: every later seat message builds on it.
        const bool loginFirst =
            !log.Context.empty() && log.Context.front()[protocol::kMsgTypeAt] == protocol::kLogin;
        log.Context.erase(log.Context.begin() + (loginFirst ? 1 : 0));
    }
    log.Context.push_back(packet);
}

// Closing the file makes Writing() false, so every later LogReceivedPacket and LogSentPacket skips
// writing until the next deal opens a new log; errno is read before Close can change it.
void Fail(Client &client, const char *what) {
    std::fprintf(stderr,
                 "tarnwick: the game log %s could not be %s (%s); this game is not logged\n",
                 client.records.Log.Path.c_str(), what, std::strerror(errno));
    client.services.logFiles.Close();
}

bool WriteAll(Client &client, std::span<const std::uint8_t> bytes) {
    if (!client.services.logFiles.Append(bytes)) {
        Fail(client, "written");
        return false;
    }
    return true;
}

// Context records carry zero time and tick, since they happened before the log began; a negative
// elapsed time is clamped to 0, and Written counts only records whose write succeeded.
void WriteRecord(Client &client, RecordKind kind, const protocol::Packet &packet) {
    GameLogState &log = client.records.Log;
    GameLogRecord record;
    record.Kind = kind;
    if (kind != RecordKind::Context) {
        const auto elapsed = client.services.clock.Now() - log.Start;
        record.Milliseconds = static_cast<std::uint32_t>(std::max<long long>(0, elapsed.count()));
        record.Tick = log.Ticks - log.StartTick;
    }
    record.Packet = packet;
    if (WriteAll(client, EncodeGameLogRecord(record))) {
        ++log.Written;
    }
}

// Takes the digits between the last dash and the last dot: "stamp-0042.twlog" gives 42; no digits,
// any other character, or a run of digits that grows past the limit gives -1, which ListGameLogs
// uses to skip the name.
int CounterOf(const std::string &name) {
    // "YYYYmmdd-HHMMSS-NNNN.twlog"
    const std::size_t dash = name.rfind('-');
    const std::size_t dot = name.rfind('.');
    if (dash == std::string::npos || dot == std::string::npos || dot <= dash + 1) {
        return -1;
    }
    int counter = 0;
    for (std::size_t i = dash + 1; i < dot; ++i) {
        if (name[i] < '0' || name[i] > '9' || counter >= kCounterLimit) {
            return -1;
        }
        counter = counter * 10 + (name[i] - '0');
    }
    return counter;
}

std::string BaseName(const std::string &path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Makes room for one more log and names it.
std::string NextLogPath(platform::GameLogFiles &files, const std::string &folder) {
    // The list is newest first, so the front's counter is the highest in use; with no logs,
    // highest stays -1 and the new counter is 0000.
    std::vector<std::string> logs = ListGameLogs(files, folder);
    int highest = -1;
    if (!logs.empty()) {
        highest = CounterOf(BaseName(logs.front()));
    }
    // Keeps kGameLogsKept - 1 logs so that the new one makes kGameLogsKept: with 53 logs, indices
    // 49..52 go, four files, leaving 49.
    for (std::size_t i = kGameLogsKept - 1; i < logs.size(); ++i) {
        files.Remove(logs[i]);
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, kNameFormat, &local);
    char counter[8] = {};
    std::snprintf(counter, sizeof counter, "%04d", (highest + 1) % kCounterLimit);
    return folder + "/" + stamp + "-" + counter + kGameLogExtension;
}

// Must run before any record of the game is written: it sets Start and StartTick, from which every
// record's time and tick are counted, then writes the header and the kept context.
void OpenGameLog(Client &client) {
    GameLogState &log = client.records.Log;
    platform::GameLogFiles &files = client.services.logFiles;
    if (!files.MakeFolder(log.Folder)) {
        // The folder stands in the path here so that Fail's message names what could not be made.
        log.Path = log.Folder;
        Fail(client, "made");
        return;
    }
    log.Path = NextLogPath(files, log.Folder);
    if (!files.Create(log.Path)) {
        Fail(client, "opened");
        return;
    }
    log.Start = client.services.clock.Now();
    log.StartTick = log.Ticks;
    log.Written = 0;

    GameLogHeader header;
    header.SoundAvailable = client.services.sound.Available();
    // The draws are printed to a stream and read back as one number into the header's 32-bit
    // field.
    std::stringstream draws;
    draws << client.draws;
    draws >> header.Draws;
    header.StartSeconds = static_cast<std::int64_t>(std::time(nullptr));
    header.LoginId = client.game.seats.Hands[0].LoginId;
    header.Location = client.net.Command.LocationText;
    if (!WriteAll(client, EncodeGameLogHeader(header))) {
        return;
    }
    // Stops at the first failed write, since Fail has then closed the file.
    for (const protocol::Packet &packet : log.Context) {
        WriteRecord(client, RecordKind::Context, packet);
        if (!files.Writing()) {
            return;
        }
    }
}

}  // namespace

std::string GameLogFolder(const std::string &stateFolder) {
    return stateFolder + "/replays";
}

// Starts from all ones and inverts the result, the usual CRC-32 framing; the same function checks
// both the header and each record.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (const std::uint8_t byte : bytes) {
        c = kCrcTable[(c ^ byte) & 0xFF] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

std::vector<std::uint8_t> EncodeGameLogHeader(const GameLogHeader &header) {
    std::vector<std::uint8_t> bytes(kGameLogHeaderSize, 0);
    std::copy(kGameLogMagic.begin(), kGameLogMagic.end(), bytes.begin());
    PutLittle(bytes, kVersionAt, kGameLogVersion, 2);
    PutLittle(bytes, kFlagsAt, header.SoundAvailable ? kSoundFlag : 0, 2);
    PutLittle(bytes, kDrawsAt, header.Draws, 4);
    PutLittle(bytes, kStartAt, static_cast<std::uint64_t>(header.StartSeconds), 8);
    PutText(bytes, kLoginIdAt, kGameLogLoginIdSize, header.LoginId);
    PutText(bytes, kLocationAt, kGameLogLocationSize, header.Location);
    // The checksum goes last, over bytes 0..119, so it covers every field written above.
    PutLittle(bytes, kHeaderCrcAt, Crc32(std::span(bytes).first(kHeaderCrcAt)), 4);
    return bytes;
}

// The array starts zeroed, which gives the three zero bytes after the kind that ParseGameLog
// insists on.
std::array<std::uint8_t, kGameLogRecordSize> EncodeGameLogRecord(const GameLogRecord &record) {
    std::array<std::uint8_t, kGameLogRecordSize> bytes{};
    bytes[0] = static_cast<std::uint8_t>(record.Kind);
    PutLittle(bytes, kRecordMillisecondsAt, record.Milliseconds, 4);
    PutLittle(bytes, kRecordTickAt, record.Tick, 4);
    std::copy(record.Packet.begin(), record.Packet.end(), bytes.begin() + kRecordPacketAt);
    PutLittle(bytes, kRecordCrcAt, Crc32(std::span(bytes).first(kRecordCrcAt)), 4);
    return bytes;
}

GameLog ParseGameLog(std::span<const std::uint8_t> bytes) {
    GameLog log;
    // Every failure returns the log with the header and the records read so far, plus where and
    // why reading stopped.
    auto damaged = [&log](std::size_t number, std::size_t offset, std::string reason) {
        log.Damage = GameLogDamage{number, offset, std::move(reason)};
        return log;
    };
    if (bytes.size() < kGameLogHeaderSize) {
        return damaged(0, 0, "the header is cut short");
    }
    if (!std::equal(kGameLogMagic.begin(), kGameLogMagic.end(), bytes.begin())) {
        return damaged(0, 0, "not a game log");
    }
    // The checksum is checked before the version, so a version number is only trusted from an
    // intact header.
    if (GetLittle(bytes, kHeaderCrcAt, 4) != Crc32(bytes.first(kHeaderCrcAt))) {
        return damaged(0, 0, "the header's checksum does not match");
    }
    if (GetLittle(bytes, kVersionAt, 2) != kGameLogVersion) {
        return damaged(0, 0, "a version this program does not read");
    }
    GameLogHeader &header = log.Header;
    header.SoundAvailable = (GetLittle(bytes, kFlagsAt, 2) & kSoundFlag) != 0;
    header.Draws = static_cast<std::uint32_t>(GetLittle(bytes, kDrawsAt, 4));
    header.StartSeconds = static_cast<std::int64_t>(GetLittle(bytes, kStartAt, 8));
    header.LoginId = GetText(bytes, kLoginIdAt, kGameLogLoginIdSize);
    header.Location = GetText(bytes, kLocationAt, kGameLogLocationSize);

    std::size_t offset = kGameLogHeaderSize;
    // Reads whole records until the end: with a 124-byte header, two records and 100 more bytes
    // (800 bytes), two records come back and damage names record 2 at offset 700.
    for (std::size_t number = 0; offset < bytes.size(); ++number) {
        if (bytes.size() - offset < kGameLogRecordSize) {
            return damaged(number, offset, "the record is cut short");
        }
        const std::span<const std::uint8_t> raw = bytes.subspan(offset, kGameLogRecordSize);
        if (GetLittle(raw, kRecordCrcAt, 4) != Crc32(raw.first(kRecordCrcAt))) {
            return damaged(number, offset, "the record's checksum does not match");
        }
        const std::uint8_t kind = raw[0];
        // Only kinds 1 to 3 with zero padding pass; anything else ends the log even when its
        // checksum matched.
        if (kind < static_cast<std::uint8_t>(RecordKind::Context) ||
            kind > static_cast<std::uint8_t>(RecordKind::Sent) || raw[1] != 0 || raw[2] != 0 ||
            raw[3] != 0) {
            return damaged(number, offset, "an unknown kind of record");
        }
        GameLogRecord record;
        record.Kind = static_cast<RecordKind>(kind);
        record.Milliseconds = static_cast<std::uint32_t>(GetLittle(raw, kRecordMillisecondsAt, 4));
        record.Tick = static_cast<std::uint32_t>(GetLittle(raw, kRecordTickAt, 4));
        std::copy_n(raw.begin() + kRecordPacketAt, protocol::kPacketSize, record.Packet.begin());
        log.Records.push_back(record);
        offset += kGameLogRecordSize;
    }
    return log;
}

std::optional<GameLog> ReadGameLog(platform::GameLogFiles &files, const std::string &path) {
    bool longer = false;
    const std::optional<std::vector<std::uint8_t>> bytes =
        files.Read(path, kGameLogReadLimit, longer);
    if (!bytes) {
        return std::nullopt;
    }
    GameLog log = ParseGameLog(*bytes);
    // A file cut at the read limit parsed cleanly is still marked damaged, at the end of what was
    // read, so a caller can tell it was not whole; damage found earlier is kept instead.
    if (longer && !log.Damage) {
        log.Damage = GameLogDamage{log.Records.size(), bytes->size(), "the file is too long"};
    }
    return log;
}

std::vector<std::string> ListGameLogs(platform::GameLogFiles &files, const std::string &folder) {
    std::vector<std::string> names = files.Names(folder);
    const std::string extension = kGameLogExtension;
    // Drops names that are only the extension, have another extension, or lack a readable counter;
    // the descending name sort then puts the newest first, because names begin with the time stamp
    // and the counter orders logs of the same second.
    std::erase_if(names, [&extension](const std::string &name) {
        return name.size() <= extension.size() || !name.ends_with(extension) || CounterOf(name) < 0;
    });
    std::sort(names.begin(), names.end(), std::greater<>());
    for (std::string &name : names) {
        name = folder + "/" + name;
    }
    return names;
}

// Counted whether or not a log is open; records subtract StartTick, so each log's ticks start from
// zero.
void CountGameLogTick(Client &client) {
    ++client.records.Log.Ticks;
}

void LogReceivedPacket(Client &client, const protocol::Packet &packet) {
    GameLogState &log = client.records.Log;
    // Kept while logging is off too, so that a log switched on later still
    // starts with the table's seats.
    KeepContext(log, packet);
    // An empty folder means logging is off; the context above is still kept.
    if (log.Folder.empty()) {
        return;
    }
    const std::uint8_t msgType = packet[protocol::kMsgTypeAt];
    // A deal while a log is open deals the same game again (nobody called).
    platform::GameLogFiles &files = client.services.logFiles;
    // Only a deal opens a log; a deal while a log is writing goes on in the same file.
    if (msgType == protocol::kDeal && !files.Writing()) {
        OpenGameLog(client);
    }
    if (files.Writing()) {
        WriteRecord(client, RecordKind::Received, packet);
        // The score sheet is written first and then ends the log, so each log ends with its sheet;
        // KeepContext has already kept that sheet for the next log's start.
        if (msgType == protocol::kScoreSheet) {
            CloseGameLog(client);
        }
    }
}

// Sent Packets are logged only while a log is open, so nothing sent before the deal is kept.
void LogSentPacket(Client &client, const protocol::Packet &packet) {
    if (client.services.logFiles.Writing()) {
        WriteRecord(client, RecordKind::Sent, packet);
    }
}

void CloseGameLog(Client &client) {
    client.services.logFiles.Close();
}

}  // namespace tw::records
