// The caption of a reading.
#include "reading_caption.h"

#include <algorithm>

#include "card.h"
#include "rules_texts.h"

namespace tw::rules {

std::string ReadingCaption(const Reading &reading, int cardCount) {
    std::string caption;
    // A negative cardCount gives an empty caption and the count never exceeds kMaxCards; rank
    // names follow position order.
    const int count = std::clamp(cardCount, 0, kMaxCards);
    for (int p = 0; p < count; ++p) {
        caption += RankName(reading[static_cast<std::size_t>(kFirstRankEntry + p)]);
    }
    return caption;
}

}  // namespace tw::rules
