// Runs one client on fake services against hostile outside input: the shared
// bodies of the client's fuzz targets and their seeded tests.
#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

namespace tw::fuzz {

// Logs a fresh client in, then feeds it `data` as the server's bytes, in
// chunks whose sizes the data chooses, ticking between chunks. A client
// that ends itself (the fatal path) is a normal outcome; anything else that
// escapes, or any invalid memory access, is a fault.
void RunClientOnServerBytes(std::span<const std::uint8_t> data);

// The same with the chunks given: each arrives whole, two ticks apart.
void RunClientOnServerChunks(const std::vector<std::vector<std::uint8_t>> &chunks);

// The input of the targets below, as the recorder writes it: pieces of
// [wait, 1 byte][length, 2 bytes little-endian][bytes], the wait in tenths
// of a second before the piece arrives. A cut last piece keeps what is there.
struct TimedPiece {
    std::chrono::milliseconds Wait{0};
    std::span<const std::uint8_t> Bytes;
};
std::vector<TimedPiece> SplitTimedPieces(std::span<const std::uint8_t> data);

// A client that connects through a SOCKS5 proxy gets the pieces as the
// proxy's bytes: its replies, then whatever the server sends through it.
void RunClientThroughProxy(std::span<const std::uint8_t> data);

// The bytes as the command line the game hall passes; a client starts on it.
void RunClientFromCommandLine(std::span<const std::uint8_t> data);

// Each piece is what one connection to the table window's socket brings,
// arriving a byte at a time; every whole frame goes to the seated client.
void RunClientOnWindowFrames(std::span<const std::uint8_t> data);

// The bytes as the game records file; the client reads its games from it,
// writes one more and must read that one back as written.
void RunClientOnRecordsFile(std::span<const std::uint8_t> data);

}  // namespace tw::fuzz
