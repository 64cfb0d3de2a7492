// The hint search as it stood before it was tuned for speed, kept for the tests to compare with.
#pragma once

#include <cstdint>
#include <span>

#include "cards/rules/hint.h"

namespace tw::rules::reference {

// The same contracts as BuildHints and HintSearch.
void ReferenceBuildHints(PlayKind kindToBeat, std::span<const std::int16_t> ranksToBeat,
                         std::span<const CardCode> hand, int wildRank, HintTable &table);
bool ReferenceHintSearch(const HintShape &shape, const Histogram &hand, int wildRank,
                         HintTable &table);

}  // namespace tw::rules::reference
