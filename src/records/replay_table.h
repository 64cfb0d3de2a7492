// The replay's table dressed for watching: the live table's controls, which
// do nothing in a replay, taken away, and the opponents' hands laid open in
// their seats' areas.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/form.h"

namespace tw {
class Client;
}

namespace tw::records {

// The name of the frames that mark the wild cards of the open hands; the
// replay adds them to its own copy of the table.
inline constexpr const char *kOpenWildFrame = "OpenWildFrame";
inline constexpr int kOpenWildFrames = 8;

// Whether the element is one of the live table's controls: buttons, the
// chat line, the keys' help, the sheet's close picture.
bool IsLiveControl(const platform::Element &element);

// Hides every live control of the table and of the sheet.
void HideLiveControls(platform::Form &table, platform::Form &sheet);

// Adds the wild cards' frames to the replay's copy of the table.
void AddOpenWildFrames(platform::Form &table);

// Lays the opponents' hands (card codes by table position 1 and 2) open in
// rows under the top bar, where their fans of backs were, each card's
// corner in view, the wild cards framed as the table frames them. The
// landlord's marker moves into the top bar beside that opponent's face.
void LayOutOpenHands(const Client &client, platform::Form &table,
                     const std::array<std::vector<std::uint32_t>, 3> &hands);

}  // namespace tw::records
