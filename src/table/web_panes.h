// The two web panes of the table window: WebBrowser1 over the mascot (Bird)
// and WebBrowser2 over the banner (imgAd2), pointed at the addresses of the
// login result.
#pragma once

#include <string>
#include <string_view>

namespace tw {
class Client;
}

namespace tw::table {

// An absolute http or https address with a host, in printable ASCII: the
// only kind a pane ever loads.
bool IsWebAddress(std::string_view address);

// The login result's addresses: the first pane only when its address is not
// empty, the banner pane in any case. A pane that has failed once stays
// hidden.
void OpenWebPanes(Client &client, const std::string &firstAddress,
                  const std::string &secondAddress);

// The pane's page has loaded: it is placed over its picture and shown in
// front, unless it has failed before.
void WebBrowser_DocumentComplete(Client &client, const std::string &pane);
// The pane's page could not be loaded: the pane goes and the picture below
// stays in view for the rest of the run.
void WebBrowser_NavigateError(Client &client, const std::string &pane);

// Connects the web pane service's events to the handlers above.
void WireWebPanes(Client &client);

}  // namespace tw::table
