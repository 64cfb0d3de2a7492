// Runs the table server against clients that send arbitrary bytes: the shared
// body of the table server's fuzz target and its seeded test. No real sockets
// and no database file: in-memory sockets, an in-memory account database, and
// Qt timers on a clock that moves only when the harness moves it.
#pragma once

#include <QCoreApplication>
#include <cstdint>
#include <memory>
#include <span>

namespace tw::fuzz {

// The application the harness needs, made once per process before any run:
// its event dispatcher is the virtual clock.
std::unique_ptr<QCoreApplication> MakeVirtualTimeApplication(int &argc, char **argv);

// Pieces as for the client's targets ([wait][length, 2 bytes][bytes]), with
// the wait's top bit naming the connection (two at most) and the rest in
// tenths of a second. A piece without bytes hangs its connection up; a piece
// for a connection that is gone opens a new one. A fault is any invalid
// memory access or undefined behaviour, or a packet the server writes that
// is cut short.
void RunTableServerOnClientBytes(std::span<const std::uint8_t> data);

}  // namespace tw::fuzz
