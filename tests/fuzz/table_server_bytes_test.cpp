// The table server's fuzz target without libFuzzer: its seed corpus and
// seeded mutations of it through the harness.
#include <gtest/gtest.h>

#include "seeded_runs.h"
#include "table_server_harness.h"

namespace tw::fuzz {
namespace {

TEST(TableServerBytes, SeedsAndMutationsRunClean) {
    int argc = 1;
    char name[] = "table_server_bytes_tests";
    char *argv[] = {name, nullptr};
    const auto application = MakeVirtualTimeApplication(argc, argv);
    RunSeedsAndMutations("table_server", RunTableServerOnClientBytes, 300);
}

}  // namespace
}  // namespace tw::fuzz
