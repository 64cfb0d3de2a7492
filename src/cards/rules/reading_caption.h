// The caption of a reading in the dialog that lets the player choose among readings.
#pragma once

#include <string>

#include "reading.h"

namespace tw::rules {

// The names of the ranks of the first cardCount cards, one after the other without separator.
std::string ReadingCaption(const Reading &reading, int cardCount);

}  // namespace tw::rules
