// The form model routes input to the handlers each subsystem wired by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/form.h"

namespace {

using tw::platform::Element;
using tw::platform::ElementKind;
using tw::platform::Form;

// Handlers are wired by element name. An empty name wires the form body, whose handler gets a null
// element. RouteEvents connects the wired handlers to form.Events.
TEST(FormRouting, MouseMovesReachTheElementOrTheBodyButNeverAHiddenOrDisabledElement) {
    Form form("MainForm");
    Element &button = form.Add("AnNiu", 2, ElementKind::Image);
    Element &other = form.Add("Tou", 0, ElementKind::Image);
    std::vector<std::string> seen;
    form.OnMouseMove("AnNiu", [&](Element *element, int, int x, int) {
        seen.push_back("AnNiu(" + std::to_string(element->Index) + ") at " + std::to_string(x));
    });
    form.OnMouseMove("", [&](Element *element, int, int, int) {
        seen.push_back(element == nullptr ? "body" : "not the body");
    });
    form.RouteEvents();

    form.Events.MouseMove(&button, tw::platform::MouseButton::None, 0, 7, 0);
    form.Events.MouseMove(nullptr, tw::platform::MouseButton::None, 0, 0, 0);
    // RouteMouseMove returns false when no handler is wired for the element's name. It also
    // returns false for a hidden or a disabled element, whose handler is then not called.
    EXPECT_FALSE(form.RouteMouseMove(&other, 0, 0, 0));  // nothing wired for it
    button.Visible = false;
    EXPECT_FALSE(form.RouteMouseMove(&button, 0, 0, 0));
    button.Visible = true;
    button.Enabled = false;
    EXPECT_FALSE(form.RouteMouseMove(&button, 0, 0, 0));

    // Only the two events sent through form.Events reach a handler: the button with index 2 at x
    // 7, then the body.
    EXPECT_EQ(seen, (std::vector<std::string>{"AnNiu(2) at 7", "body"}));
}

TEST(FormRouting, EveryKeyHandlerSeesEveryKeyWithTheTextBoxThatHasTheFocus) {
    Form form("MainForm");
    Element &chat = form.Add("Chat", ElementKind::TextBox);
    std::vector<std::string> seen;
    const auto focusName = [](const Element *focus) {
        return focus == nullptr ? std::string("form") : focus->Name;
    };
    form.OnKeyDown([&](Element *focus, int code, int shift) {
        seen.push_back("first " + focusName(focus) + " " + std::to_string(code) + "/" +
                       std::to_string(shift));
    });
    form.OnKeyDown([&](Element *focus, int code, int) {
        seen.push_back("second " + focusName(focus) + " " + std::to_string(code));
    });
    form.OnKeyPress([&](Element *focus, int ascii) {
        seen.push_back("press " + focusName(focus) + " " + std::to_string(ascii));
    });
    // Both key-down handlers run for every key, in the order wired. Each receives the focused
    // element, or null for the form itself. The key press reaches its own handler with the same
    // focus.
    form.RouteEvents();

    form.Events.KeyDown(tw::platform::key::F1, 0);
    form.KeyFocus = &chat;
    form.Events.KeyDown(tw::platform::key::Return, tw::platform::shift::Alt);
    form.Events.KeyPress(13);

    // F1 arrives as 112 with shift 0, Return as 13, and Alt as shift 4.
    EXPECT_EQ(seen,
              (std::vector<std::string>{"first form 112/0", "second form 112", "first Chat 13/4",
                                        "second Chat 13", "press Chat 13"}));
}

}  // namespace
