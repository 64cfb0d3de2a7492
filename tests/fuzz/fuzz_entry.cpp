// libFuzzer entry point of one of the client's harnesses, named at build time
// by TW_FUZZ_HARNESS.
#include <cstddef>
#include <cstdint>

#include "client_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    tw::fuzz::TW_FUZZ_HARNESS({data, size});
    return 0;
}
