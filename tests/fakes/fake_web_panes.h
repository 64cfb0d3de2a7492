// A recorder of web pane navigations; the test says how each one ends.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/web_panes.h"

namespace tw::fakes {

class FakeWebPanes final : public platform::WebPanes {
public:
    struct Navigation {
        std::string Pane;
        std::string Address;
    };

    void SetEvents(platform::WebPaneEvents newEvents) override { events = std::move(newEvents); }
    void Navigate(platform::Element &pane, const std::string &address) override {
        navigations.push_back({pane.Name, address});
    }

    // The page of a pane has loaded, or failed to.
    void Complete(const std::string &pane) { events.DocumentComplete(pane); }
    void Fail(const std::string &pane) { events.NavigateError(pane); }

    platform::WebPaneEvents events;
    std::vector<Navigation> navigations;
};

}  // namespace tw::fakes
