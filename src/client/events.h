// Connects the windows' input events to their handlers.
#pragma once

namespace tw {
class Client;

void WireEvents(Client &client);

}  // namespace tw
