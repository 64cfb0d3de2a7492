// The countdown beside whoever must act, the answers the client gives when a
// prompt runs out, the wait before the next game and the speech-bubble timer.
#pragma once

namespace tw {
class Client;
}

namespace tw::game {

enum class Clock { Turn, Start };

// Call and kick prompts and every other seat's turn.
inline constexpr int kCallSeconds = 10;
inline constexpr int kKickSeconds = 10;
// A points bid, local or not.
inline constexpr int kBidSeconds = 20;
// The wait for the next game after the score sheet.
inline constexpr int kNextGameSeconds = 15;
// From this many seconds left down to 0 the count is red and warns.
inline constexpr int kWarningSeconds = 6;

inline constexpr unsigned kClockGreen = 0x00FF00;
inline constexpr unsigned kClockRed = 0xFF0000;

// Places the clock beside viewPos (0..2; any other value leaves it where it
// stands), arms the clock with `seconds` and shows it.
void StartCountdown(Client &client, int viewPos, int seconds, Clock clock);

// Sets the count to `seconds` and shows it where the clock stands, green and
// in front, without arming a clock.
void ShowCountdownFrom(Client &client, int seconds);

// Disarms a clock (the start clock also forgets its ticks).
void StopClock(Client &client, Clock clock);
// Hides the clock picture and its seconds.
void HideCountdown(Client &client);

// A seating change clears the table while the wait for the next game may
// still run: its clock stays in view.
void KeepNextGameWaitInView(Client &client);

// The pass bubble of an opponent (a BubbleIds entry), the same in every stage.
constexpr int PassBubble(int viewPos) {
    return 3 * viewPos + 14;
}
// Shows picture `pictureId` in the speech bubble of viewPos, placed for it.
void ShowSpeechBubble(Client &client, int viewPos, int pictureId);

// Arms the bubble timer afresh.
void ArmBubbleTimer(Client &client);
// Hides the bubble of the last speaker when another seat speaks, then makes
// viewPos the last speaker.
void ChangeSpeaker(Client &client, int viewPos);

// The work of the tick channels.
void TurnClockWork(Client &client);
void StartClockWork(Client &client);
void BubbleTimerWork(Client &client);

}  // namespace tw::game
