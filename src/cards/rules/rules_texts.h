// The user-visible texts of the rules library.
#pragma once

#include <string_view>

namespace tw::rules {

// "3" .. "10", "J", "Q", "K", "A", "2", and the two jokers; empty for a value off the scale.
std::string_view RankName(int rank);

}  // namespace tw::rules
