// The client's fuzz targets without libFuzzer: each target's seed corpus and
// a few thousand seeded mutations of it through the target's harness, so
// that the harnesses keep working and the faults they once found stay mended.
#include <gtest/gtest.h>

#include "client_harness.h"
#include "seeded_runs.h"

namespace tw::fuzz {
namespace {

TEST(HostileInput, EveryClientTargetRunsItsSeedsAndMutationsClean) {
    struct Target {
        const char *Name;
        Harness Run;
        int Mutations;
    };
    const Target targets[] = {
        {"packet_stream", RunClientOnServerBytes, 300},
        {"proxy_reply", RunClientThroughProxy, 2000},
        {"command_line", RunClientFromCommandLine, 3000},
        {"window_frame", RunClientOnWindowFrames, 2000},
        {"records_file", RunClientOnRecordsFile, 300},
    };
    for (const Target &target : targets) {
        SCOPED_TRACE(target.Name);
        RunSeedsAndMutations(target.Name, target.Run, target.Mutations);
    }
}

TEST(HostileInput, TimedPiecesKeepWhatACutInputHolds) {
    const std::vector<std::uint8_t> data = {3, 2, 0, 'a', 'b', 200, 5, 0, 'c'};
    const std::vector<TimedPiece> pieces = SplitTimedPieces(data);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].Wait, std::chrono::milliseconds{300});
    EXPECT_EQ(std::string(pieces[0].Bytes.begin(), pieces[0].Bytes.end()), "ab");
    EXPECT_EQ(pieces[1].Wait, std::chrono::milliseconds{20000});
    EXPECT_EQ(std::string(pieces[1].Bytes.begin(), pieces[1].Bytes.end()), "c");
}

}  // namespace
}  // namespace tw::fuzz
