// The card counter beside the table: the unseen cards of every rank and the
// unseen wild cards, fed by the deal, the bottom cards, every play and the
// score sheet; switched in the settings dialog and remembered in the
// settings file.
#pragma once

#include <array>
#include <string>

#include "net/protocol/deal_messages.h"
#include "net/protocol/play_messages.h"
#include "net/protocol/score_messages.h"

namespace tw {
class Client;
}

namespace tw::cards {

// The panel's elements on MainForm: the face under everything, the title,
// and one rank caption and one count per cell: cells 0..14 the ranks 3 .. big
// joker, cell 15 the wild cards.
inline constexpr const char *kCounterFace = "CounterFace";
inline constexpr const char *kCounterTitle = "CounterTitle";
inline constexpr const char *kCounterRank = "CounterRank";
inline constexpr const char *kCounterCount = "CounterCount";
inline constexpr int kCounterCells = 16;
inline constexpr int kWildCell = 15;

// The settings file in the user's config folder, and its key.
inline constexpr const char *kSettingsFileName = "settings.ini";
inline constexpr const char *kCounterSection = "CardCounter";
inline constexpr const char *kCounterKey = "On";

// The count of a new game: the dealt hand and the wild cards.
void CountDealtHand(Client &client, const protocol::Deal &deal);
// The bottom cards go to the seat at viewPos; the local player's become part
// of its hand, another seat's stay unseen until played. The wild cards are
// turned over with them, and from then on count apart.
void CountBottomCards(Client &client, int viewPos,
                      const std::array<protocol::WireCard, protocol::kBottomCards> &cards);
// A play or pass of any seat.
void CountPlay(Client &client, const protocol::PlayReport &report);
// The score sheet shows the two other hands: they are what was left unseen.
void CountRevealedHands(Client &client, const protocol::ScoreSheet &sheet);
// The table is cleared for the next game: the panel goes until the next deal.
void ClearCardCounter(Client &client);

// The settings file: <config folder>/settings.ini.
std::string SettingsFilePath(const Client &client);
// Start-up: the switch as the user left it (off when never set).
void LoadCardCounterSetting(Client &client);
// The settings dialog's row: switches the panel at once and remembers it.
void SetCardCounterOn(Client &client, bool on);

// Puts the figures into the panel and shows it while it is switched on and
// a game is counted.
void ShowCardCounter(Client &client);

}  // namespace tw::cards
