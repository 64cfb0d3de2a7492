// Runs one client on fake services against a server that sends arbitrary
// bytes: the shared body of the packet-stream fuzz target and its seeded test.
#pragma once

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

}  // namespace tw::fuzz
