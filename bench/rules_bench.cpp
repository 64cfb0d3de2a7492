// Benchmarks of recognition and the hint search, one call per workload record.
#include <benchmark/benchmark.h>

#include <iostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "allocation_count.h"
#include "cards/rules/hint.h"
#include "cards/rules/recognise.h"
#include "workload.h"

namespace tw::bench {
namespace {

// Times one call per record, cycling through the records, and reports the heap allocations the
// calls made.
template <typename Record, typename Call>
void EachRecord(benchmark::State &state, const std::vector<Record> &records, Call call) {
    // The index wraps to 0 after the last record, so long runs use every record about equally. The
    // records must not be empty, since records[0] is read on the first iteration.
    std::size_t i = 0;
    const std::size_t before = AllocationCount();
    for (auto _ : state) {
        call(records[i]);
        if (++i == records.size()) {
            i = 0;
        }
    }
    // kAvgIterations divides the allocation delta by the iteration count, giving allocations per
    // call. The delta counts every allocation in the process during the loop, not only those
    // inside call.
    state.counters["allocs_per_call"] = benchmark::Counter(
        static_cast<double>(AllocationCount() - before), benchmark::Counter::kAvgIterations);
}

// One ReadingTable is reused across calls, so its setup is outside the timing. DoNotOptimize on
// both the mask and the table keeps the call from being dropped as dead code.
void Recognise(benchmark::State &state, const SelectionWorkload &workload) {
    rules::ReadingTable table;
    EachRecord(state, workload.records, [&](const SelectionRecord &record) {
        // The span views the record's slice of the flat card array, starting at record.first and
        // holding count cards, with no copy.
        const std::span<const rules::CardCode> cards(workload.cards.data() + record.first,
                                                     record.count);
        // A free lead of a game whose four cards of the wild rank are all wild.
        const rules::KindMask mask =
            rules::RecognisePlay({rules::PlayKind::None, 4, record.wildRank}, cards, table);
        benchmark::DoNotOptimize(mask);
        benchmark::DoNotOptimize(table);
    });
}

// Same shape as Recognise, over a reused HintTable. The hand and the ranks to beat are slices of
// the flat arrays LoadHints filled.
void Hints(benchmark::State &state, const HintWorkload &workload) {
    rules::HintTable table;
    EachRecord(state, workload.records, [&](const HintRecord &record) {
        const std::span<const rules::CardCode> hand(workload.cards.data() + record.firstCard,
                                                    record.cardCount);
        const std::span<const std::int16_t> ranks(workload.ranks.data() + record.firstRank,
                                                  record.rankCount);
        rules::BuildHints(record.kind, ranks, hand, record.wildRank, table);
        benchmark::DoNotOptimize(table);
    });
}

// Removes every --workload= argument from argv and compacts the rest, so benchmark::Initialize
// never sees it; the last one wins. For example, "prog --workload=d --benchmark_filter=W1" leaves
// argc 2 with the filter in argv[1].
std::string WorkloadDir(int &argc, char **argv) {
    constexpr std::string_view kFlag = "--workload=";
    std::string dir;
    int kept = 1;
    for (int a = 1; a < argc; ++a) {
        const std::string_view arg = argv[a];
        if (arg.substr(0, kFlag.size()) == kFlag) {
            dir = arg.substr(kFlag.size());
        } else {
            argv[kept++] = argv[a];
        }
    }
    argc = kept;
    return dir;
}

}  // namespace
}  // namespace tw::bench

int main(int argc, char **argv) {
    using namespace tw::bench;
    const std::string dir = WorkloadDir(argc, argv);
    if (dir.empty()) {
        std::cerr << "usage: rules_bench --workload=DIR [benchmark flags]\n"
                     "DIR holds the files written by workload.py\n";
        return 2;
    }
    // These are static so the capture-less lambdas below can reach them. A load failure throws out
    // of main before any benchmark is registered.
    static const SelectionWorkload w1 = LoadSelections(dir + "/w1_classify.jsonl");
    static const SelectionWorkload w2 = LoadSelections(dir + "/w2_classify_wild.jsonl");
    static const HintWorkload w3 = LoadHints(dir + "/w3_hint.jsonl");
    static const HintWorkload w4 = LoadHints(dir + "/w4_hint_wild.jsonl");
    benchmark::RegisterBenchmark("W1_recognise", [](benchmark::State &s) { Recognise(s, w1); });
    benchmark::RegisterBenchmark("W2_recognise_wild",
                                 [](benchmark::State &s) { Recognise(s, w2); });
    benchmark::RegisterBenchmark("W3_hints", [](benchmark::State &s) { Hints(s, w3); });
    benchmark::RegisterBenchmark("W4_hints_wild", [](benchmark::State &s) { Hints(s, w4); });
    benchmark::Initialize(&argc, argv);
    // Leftover arguments the library did not recognise end the run with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
