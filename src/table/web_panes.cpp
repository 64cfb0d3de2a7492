// The two web panes of the table window.
#include "table/web_panes.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "client/client.h"

namespace tw::table {

namespace {

// The element names of the two panes; FailedFlag compares a name against these to find the flag
// that belongs to it.
constexpr const char *kMascotPane = "WebBrowser1";
constexpr const char *kBannerPane = "WebBrowser2";

// The error flag of a pane; null for an element that is no pane.
bool *FailedFlag(Client &client, const std::string &pane) {
    // A name that matches neither pane gets null, so the event handlers can ignore events from
    // other elements. OpenPane passes only the two pane names, so it reads the flag without a
    // check.
    if (pane == kMascotPane) {
        return &client.table.WebBrowser1Failed;
    }
    if (pane == kBannerPane) {
        return &client.table.WebBrowser2Failed;
    }
    return nullptr;
}

// An empty string counts as all digits, which lets IsWebAddress accept an address with no port or
// with a bare trailing colon.
bool IsDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// The sizes must match first, because this form of std::equal reads as many characters of b as a
// has.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Points the pane at its address; an address that is no web address fails
// at once, without waking the web engine.
void Navigate(Client &client, platform::Element &pane) {
    // A bad address goes through the same handler as a load error in the engine. The flag is set
    // and the pane is hidden for the rest of the run.
    if (!IsWebAddress(pane.Caption)) {
        WebBrowser_NavigateError(client, pane.Name);
        return;
    }
    client.services.webPanes.Navigate(pane, pane.Caption);
}

void OpenPane(Client &client, const char *name, const std::string &address) {
    platform::Form &main = client.forms.MainForm;
    platform::Element &pane = main(name);
    // The address is stored even on a pane that has already failed, but such a pane is neither
    // shown nor navigated again.
    pane.Caption = address;
    if (*FailedFlag(client, name)) {
        return;
    }
    pane.Visible = true;
    main.BringToFront(pane);
    Navigate(client, pane);
}

}  // namespace

bool IsWebAddress(std::string_view address) {
    // Printable ASCII only: no blanks or control characters that a browser
    // would drop or mend, and no backslash, which it reads as a slash.
    if (address.empty() || !std::all_of(address.begin(), address.end(),
                                        [](char c) { return c > ' ' && c < 0x7F && c != '\\'; })) {
        return false;
    }
    const std::size_t schemeEnd = address.find("://");
    if (schemeEnd == std::string_view::npos) {
        return false;
    }
    const std::string_view scheme = address.substr(0, schemeEnd);
    if (!EqualsIgnoringCase(scheme, "http") && !EqualsIgnoringCase(scheme, "https")) {
        return false;
    }
    // The authority ends at the first slash, question mark or hash. The last @ splits off any user
    // part, so a@b@host leaves just host.
    std::string_view authority = address.substr(schemeEnd + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    const std::size_t at = authority.rfind('@');
    std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
    std::string_view port;
    // A bracketed host keeps its colons: [::1]:443 gives the host ::1 and the port :443. Empty
    // brackets put the close bracket at 1 and fail.
    if (!host.empty() && host.front() == '[') {
        const std::size_t close = host.find(']');
        if (close == std::string_view::npos || close == 1) {
            return false;
        }
        port = host.substr(close + 1);
        host = host.substr(1, close - 1);
        if (!port.empty() && port.front() != ':') {
            return false;
        }
    } else if (const std::size_t colon = host.rfind(':'); colon != std::string_view::npos) {
        // Without brackets the last colon starts the port, so host:8080 splits into host and
        // :8080.
        port = host.substr(colon);
        host = host.substr(0, colon);
    }
    if (!port.empty()) {
        // The leading colon is dropped. A bare trailing colon leaves an empty port, which passes;
        // otherwise at most five digits are accepted.
        port.remove_prefix(1);
    }
    return !host.empty() && IsDigits(port) && port.size() <= 5;
}

void OpenWebPanes(Client &client, const std::string &firstAddress,
                  const std::string &secondAddress) {
    // An empty first address leaves the mascot pane untouched. The banner pane is opened even with
    // an empty address, which then fails at once in Navigate.
    if (!firstAddress.empty()) {
        OpenPane(client, kMascotPane, firstAddress);
    }
    OpenPane(client, kBannerPane, secondAddress);
    platform::Form &main = client.forms.MainForm;
    // The banner picture is raised after its pane, so it stays in front until DocumentComplete
    // raises the loaded pane over it. If the pane fails, the picture stays in view.
    main("imgAd2").Visible = true;
    main.BringToFront(main("imgAd2"));
}

void WebBrowser_DocumentComplete(Client &client, const std::string &pane) {
    const bool *failed = FailedFlag(client, pane);
    // A foreign element or a failed pane gets nothing, so a load that completes after an error
    // cannot bring the pane back.
    if (failed == nullptr || *failed) {
        return;
    }
    platform::Form &main = client.forms.MainForm;
    platform::Element &element = main(pane);
    if (pane == kMascotPane) {
        const platform::Element &bird = main("Bird");
        // The mascot pane sits inside the bird picture's border, which is two units scaled by
        // TableScale and rounded. At scale 1.25, 2.5 rounds to 3, so the pane moves 3 right and 3
        // down.
        const int border = static_cast<int>(std::lround(2 * client.table.TableScale));
        element.Move(bird.Left + border, bird.Top + border);
    } else {
        const platform::Element &banner = main("imgAd2");
        element.Move(banner.Left, banner.Top);
    }
    element.Visible = true;
    main.BringToFront(element);
}

void WebBrowser_NavigateError(Client &client, const std::string &pane) {
    bool *failed = FailedFlag(client, pane);
    if (failed == nullptr) {
        return;
    }
    *failed = true;
    client.forms.MainForm(pane).Visible = false;
}

void WireWebPanes(Client &client) {
    // Both lambdas hold the client by reference, so the client must outlive the service's use of
    // these events.
    client.services.webPanes.SetEvents({
        .DocumentComplete =
            [&client](const std::string &pane) { WebBrowser_DocumentComplete(client, pane); },
        .NavigateError =
            [&client](const std::string &pane) { WebBrowser_NavigateError(client, pane); },
    });
}

}  // namespace tw::table
