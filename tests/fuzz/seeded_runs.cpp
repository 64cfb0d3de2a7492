// Seeds and seeded mutations.
#include "seeded_runs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace tw::fuzz {
namespace {

// A small draw of our own: std::uniform_int_distribution differs between
// standard libraries, and the mutations must be the same everywhere.
std::size_t Draw(std::mt19937 &random, std::size_t bound) {
    // A zero bound yields 0 instead of dividing by zero, so a position drawn on empty data is 0;
    // the steps that overwrite a byte check for emptiness, and inserting or resizing at 0 stays in
    // range.
    return bound == 0 ? 0 : random() % bound;
}

// Values that make parsers take their edges.
constexpr std::uint8_t kInteresting[] = {0,    1,   2,   3,   4,   5,   0x7F, 0x80, 0x81, 0xFE,
                                         0xFF, '$', '[', ']', '=', ' ', '\r', '\n', '|',  '-'};

// Copies one seed and applies one to four steps to it. The generator's state is the only source of
// choice, so the same seeds and generator state give the same bytes. `seeds` must not be empty.
std::vector<std::uint8_t> Mutate(const std::vector<std::vector<std::uint8_t>> &seeds,
                                 std::mt19937 &random) {
    std::vector<std::uint8_t> data = seeds[Draw(random, seeds.size())];
    for (std::size_t step = 1 + Draw(random, 4); step > 0; --step) {
        // A position in [0, size) for non-empty data: inserts go before it, and cutting at it
        // always drops at least one byte.
        const std::size_t at = Draw(random, data.size());
        switch (Draw(random, 7)) {
            case 0:  // flip a bit
                if (!data.empty()) {
                    data[at] ^= static_cast<std::uint8_t>(1u << Draw(random, 8));
                }
                break;
            case 1:  // a value from the edges
                if (!data.empty()) {
                    data[at] = kInteresting[Draw(random, std::size(kInteresting))];
                }
                break;
            case 2:  // a random byte
                if (!data.empty()) {
                    data[at] = static_cast<std::uint8_t>(random());
                }
                break;
            case 3:  // insert bytes
                data.insert(data.begin() + static_cast<std::ptrdiff_t>(at), 1 + Draw(random, 8),
                            static_cast<std::uint8_t>(random()));
                break;
            case 4: {  // erase a run
                // Clamped to what lies after `at`: with 5 bytes, at 3 and a draw of 16, count is
                // min(2, 17) = 2. On empty data at and count are both 0, so nothing is erased.
                const std::size_t count = std::min(data.size() - at, 1 + Draw(random, 16));
                data.erase(data.begin() + static_cast<std::ptrdiff_t>(at),
                           data.begin() + static_cast<std::ptrdiff_t>(at + count));
                break;
            }
            case 5: {  // cut the end off
                data.resize(at);
                break;
            }
            default: {  // splice in a run of another seed
                const std::vector<std::uint8_t> &other = seeds[Draw(random, seeds.size())];
                // On an empty other seed both `from` and `count` come out 0 and nothing is
                // spliced; for a 100-byte seed, from 90 and a draw of 300 give min(10, 301) = 10
                // bytes.
                const std::size_t from = Draw(random, other.size());
                const std::size_t count = std::min(other.size() - from, 1 + Draw(random, 300));
                data.insert(data.begin() + static_cast<std::ptrdiff_t>(at),
                            other.begin() + static_cast<std::ptrdiff_t>(from),
                            other.begin() + static_cast<std::ptrdiff_t>(from + count));
                break;
            }
        }
    }
    return data;
}

}  // namespace

std::vector<std::vector<std::uint8_t>> SeedCorpus(const std::string &target) {
    std::vector<std::filesystem::path> files;
    const std::filesystem::path folder = std::filesystem::path(TW_FUZZ_CORPUS) / target;
    std::error_code error;
    // The error_code overload leaves a missing folder as no entries, not an exception; the empty
    // result is reported by RunSeedsAndMutations.
    for (const auto &entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    // Directory listing order is unspecified; sorting makes seed indices, and so the mutations
    // drawn from them, the same on every machine.
    std::sort(files.begin(), files.end());
    std::vector<std::vector<std::uint8_t>> seeds;
    for (const auto &file : files) {
        std::ifstream in(file, std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return seeds;
}

void RunSeedsAndMutations(const std::string &target, Harness harness, int mutations) {
    const std::vector<std::vector<std::uint8_t>> seeds = SeedCorpus(target);
    EXPECT_FALSE(seeds.empty()) << "no seed corpus for " << target;
    // Stopping here also keeps Mutate from indexing an empty seed list.
    if (seeds.empty()) {
        return;
    }
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        SCOPED_TRACE("seed " + std::to_string(i));
        EXPECT_NO_THROW(harness(seeds[i]));
    }
    // A fixed generator seed, so the "mutation N" trace names an input that a rerun with the same
    // corpus reproduces.
    std::mt19937 random(20261213);
    for (int i = 0; i < mutations; ++i) {
        const std::vector<std::uint8_t> data = Mutate(seeds, random);
        SCOPED_TRACE("mutation " + std::to_string(i));
        EXPECT_NO_THROW(harness(data));
    }
}

}  // namespace tw::fuzz
