// The table window's load, resize and unload.
#pragma once

namespace tw {
class Client;
}

namespace tw::net {

void MainForm_Form_Load(Client &client);
// The last steps of the load: show the table, answer the game hall.
void FinishLoad(Client &client);
void MainForm_Form_Resize(Client &client);
void MainForm_Form_Unload(Client &client);

}  // namespace tw::net
