// libFuzzer entry point: arbitrary bytes from the server.
#include <cstddef>
#include <cstdint>

#include "client_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    tw::fuzz::RunClientOnServerBytes({data, size});
    return 0;
}
