// A logged-in client whose table window gets pointer moves, clicks and keys
// as the view reports them.
#pragma once

#include <string>

#include "turn_fixture.h"

namespace tw::testing {

class TableInputFixture : public TurnFixture {
protected:
    platform::Form &MainForm() { return client->forms.MainForm; }

    // The pointer over an element; an empty name is the form's own body.
    void MoveOver(const std::string &name, int index = -1) {
        platform::Element *element = name.empty() ? nullptr : &MainForm()(name, index);
        MainForm().Events.MouseMove(element, platform::MouseButton::None, 0, 0, 0);
    }
    void Click(platform::Form &form, const std::string &name, int index = -1) {
        form.Events.Click(form(name, index));
    }
    void ClickTool(int index) { Click(MainForm(), "AnNiu", index); }
    // A key with the focus on the table itself, or in the chat line.
    void Key(int keyCode, bool inChatLine = false, int shift = 0) {
        MainForm().KeyFocus = inChatLine ? &MainForm()("Chat") : nullptr;
        MainForm().Events.KeyDown(keyCode, shift);
    }
};

}  // namespace tw::testing
