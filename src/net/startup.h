// The table window's load, resize and unload.
#pragma once

namespace tw {
class Client;
}

namespace tw::net {

void MainForm_Form_Load(Client &client);
void MainForm_Form_Resize(Client &client);
void MainForm_Form_Unload(Client &client);

}  // namespace tw::net
