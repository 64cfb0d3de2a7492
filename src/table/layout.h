// The table window's layout: the view zoom and layout scale, the design-time
// look, the start-up placement and the elements that move during a game.
#pragma once

#include "platform/desktop.h"

namespace tw {
class Client;
}

namespace tw::table {

// How the view fits the table to the screen.
struct ViewGeometry {
    double Zoom = 1.0;                   // screen pixels per window pixel, never below 1
    platform::ScreenSize LogicalScreen;  // the screen over Zoom, rounded
    platform::ScreenSize Table;          // the table in window pixels: 1024 x 768 or 800 x 600
    // Where the table's origin lies in the window: the table stands centred
    // in a logical screen larger than itself. Only the view applies this;
    // every position the logic sets stays in table pixels.
    double TableLeft = 0;
    double TableTop = 0;
};

// A 4:3 screen is filled by the 1024 x 768 table; any other screen is filled
// in its shorter direction by the 800 x 600 table, which stands centred in
// the other direction.
ViewGeometry ViewGeometryFor(platform::ScreenSize screen);

// 1.0 on a 1024 x 768 (logical) screen, the small scale on any other.
double TableScaleFor(platform::ScreenSize logicalScreen);

// Sizes MainForm to the logical screen at the top left corner and fixes Zoom,
// LogicalScreen and TableScale.
void ChooseTableScale(Client &client);

// Fills the picture tables and gives MainForm its design-time pictures, the
// background of the layout and the top and bottom bars.
void SetUpTable(Client &client);

// Places every table control for the layout scale and leaves only the
// controls of a table without a game visible.
void PlaceTableControls(Client &client);

// The turn clock (Time_Img with Number) beside the ViewPos whose turn it is.
void PlaceTurnClock(Client &client, int viewPos);

// Speech bubble Speak(viewPos) (1 or 2) beside its seat for the picture it
// shows now. The right-hand seat's bubbles end where its ordinary bubble
// ends, so that a wide one (a kick) grows toward the middle of the table
// instead of past its edge. Call it after putting a picture into the bubble.
void PlaceSpeechBubble(Client &client, int viewPos);

// The landlord marker beside the landlord's ViewPos.
void PlaceLandlordMarker(Client &client, int viewPos);

// The fanned backs of opponent viewPos (1 or 2) for a card count of 1..20 in
// style 0 (light) or 1 (dark blue); other counts leave the fan as it was.
void ShowBackFan(Client &client, int viewPos, int cardCount, int style);

// The fan style of a table whose local player holds this much gold.
constexpr int BackFanStyle(double gold) {
    return gold >= 10000 ? 1 : 0;
}

}  // namespace tw::table
