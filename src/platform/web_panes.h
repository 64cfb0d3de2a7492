// Embedded web panes: a page shown over an element of a form.
#pragma once

#include <functional>
#include <string>

#include "platform/form.h"

namespace tw::platform {

// What becomes of a navigation, by the pane element's name. Exactly one of
// the two follows every Navigate, always later, never inside Navigate.
struct WebPaneEvents {
    std::function<void(const std::string &pane)> DocumentComplete;
    std::function<void(const std::string &pane)> NavigateError;
};

class WebPanes {
public:
    virtual ~WebPanes() = default;
    virtual void SetEvents(WebPaneEvents events) = 0;
    // Loads an address into the pane over the element, which must outlive
    // the service. The pane stands where the element stands and shows while
    // the element is visible. Only absolute http and https addresses with a
    // host are ever loaded; anything else, or a place where no web engine
    // can run, ends in NavigateError.
    virtual void Navigate(Element &pane, const std::string &address) = 0;
};

}  // namespace tw::platform
