// The seeded stand-in for a fuzzer run: a target's seed corpus, then seeded
// mutations of it in the manner of libFuzzer's, through the target's harness.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tw::fuzz {

using Harness = void (*)(std::span<const std::uint8_t>);

// The files of tests/fuzz/corpus/<target>/, in name order.
std::vector<std::vector<std::uint8_t>> SeedCorpus(const std::string &target);

// Runs every seed, then `mutations` mutated seeds (the same ones on every
// machine).
void RunSeedsAndMutations(const std::string &target, Harness harness, int mutations);

}  // namespace tw::fuzz
