// Loading the seeded rules workload (JSON Lines) into card values, outside any timed loop.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cards/rules/card.h"
#include "cards/rules/reading.h"

namespace tw::bench {

// A selection to recognise as a free lead.
struct SelectionRecord {
    std::uint32_t first = 0;  // offset into the shared card array
    std::uint8_t count = 0;
    std::uint8_t wildRank = 0;  // 0: no wild cards
};

// A hand and the play to beat it is hinted against.
struct HintRecord {
    std::uint32_t firstCard = 0;
    std::uint8_t cardCount = 0;
    std::uint32_t firstRank = 0;  // offset into the shared rank array
    std::uint8_t rankCount = 0;
    std::uint8_t wildRank = 0;
    rules::PlayKind kind = rules::PlayKind::None;
};

struct SelectionWorkload {
    std::vector<rules::CardCode> cards;
    std::vector<SelectionRecord> records;
};

struct HintWorkload {
    std::vector<rules::CardCode> cards;
    std::vector<std::int16_t> ranks;
    std::vector<HintRecord> records;
};

// Throw std::runtime_error when a file is missing or a record does not have the documented form.
SelectionWorkload LoadSelections(const std::string &path);
HintWorkload LoadHints(const std::string &path);

}  // namespace tw::bench
