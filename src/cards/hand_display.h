// The local player's cards on the table: faces, the row, raising and
// lowering, and the two arrangements.
#pragma once

namespace tw {
class Client;
}

namespace tw::cards {

// Shows a card face in picture `slot` of the view's card pictures. An
// invalid face index is an inconsistency: the table is minimised and the
// game hall restored, and nothing is shown. False in that case.
bool ShowCardFace(Client &client, int view, int slot, int faceIndex);

// True when one of the local hand's cards is shown by cardImage0(slot).
bool IsHandSlot(const Client &client, int slot);

// Places the local hand's pictures in one row centred near the anchor.
void LayOutHand(Client &client);

// Raises a lowered hand card or lowers a raised one, with its sound.
void RaiseCard(Client &client, int slot);
void LowerAllCards(Client &client);

// Sorts the local hand; raised cards stay raised and follow their cards.
void ArrangeHandByRank(Client &client, bool wildApart);
void ArrangeHandByGroup(Client &client, bool wildApart);

// The sort button: by group, then by rank, and so on.
void SortButton_Click(Client &client);

// The hand's cards: a left click raises or lowers one, a right click plays.
void WireHandControls(Client &client);

}  // namespace tw::cards
