// libFuzzer entry point: arbitrary bytes from clients of the table server.
#include <cstddef>
#include <cstdint>

#include "table_server_harness.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    // Lives as long as the fuzzer runs.
    static const auto application = tw::fuzz::MakeVirtualTimeApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    tw::fuzz::RunTableServerOnClientBytes({data, size});
    return 0;
}
