// The element/form model: windows and their elements as the logic sees them.
// The view renders a Form and feeds input back; the logic never touches Qt.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tw::platform {

enum class ElementKind { Image, Label, ListBox, TextBox, PictureBox, WebPane };

enum class WindowState { Normal, Minimised, Maximised };

enum class MouseButton { None = 0, Left = 1, Right = 2, Middle = 4 };

enum class TextAlign { Left, Centre, Right };

// Key codes as the handlers know them (virtual-key numbering).
namespace key {
inline constexpr int Back = 8;
inline constexpr int Return = 13;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int F1 = 112;
}  // namespace key

// Shift state bits passed with key and mouse events.
namespace shift {
inline constexpr int Shift = 1;
inline constexpr int Control = 2;
inline constexpr int Alt = 4;
}  // namespace shift

inline constexpr std::uint32_t kBlack = 0x000000;
inline constexpr std::uint32_t kWhite = 0xFFFFFF;

struct Element {
    std::string Name;
    int Index = -1;  // -1 for an element that is not part of a control array
    ElementKind Kind = ElementKind::Image;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Visible = true;
    bool Enabled = true;
    int Picture = 0;       // picture id; 0 = none
    bool Stretch = false;  // draw the picture scaled to the element
    bool Faded = false;    // drawn faint: a button that does nothing now
    std::string Caption;   // label caption, text box text, web pane address
    int MaxLength = 0;     // text box: most characters the user may type, 0 = no limit
    int FontSize = 9;
    bool FontBold = false;
    std::uint32_t ForeColor = kBlack;  // 0xRRGGBB
    std::uint32_t BackColor = kWhite;
    bool BackTransparent = true;
    TextAlign Align = TextAlign::Left;
    int ZOrder = 0;                  // larger is drawn later (on top)
    std::vector<std::string> Lines;  // list box lines
    int TopIndex = 0;                // first visible list line
    int ListIndex = -1;              // selected list line, -1 = none

    void Move(int left, int top) {
        Left = left;
        Top = top;
    }
    void Move(int left, int top, int width, int height) {
        Left = left;
        Top = top;
        Width = width;
        Height = height;
    }
};

struct FormEvents {
    std::function<void(Element &)> Click;
    std::function<void(Element &, MouseButton, int shift, int x, int y)> MouseDown;
    std::function<void(Element &, MouseButton, int shift, int x, int y)> MouseUp;
    std::function<void(Element *, MouseButton, int shift, int x, int y)>
        MouseMove;  // null = the form
    std::function<void(int keyCode, int shift)> KeyDown;
    std::function<void(int keyAscii)> KeyPress;
    std::function<void(Element &)> Change;  // text box edited by the user
    std::function<void()> Resize;           // window state or size changed by the user
    std::function<void()> Unload;           // the user closed the window
};

using ClickHandler = std::function<void(Element &)>;
using MouseHandler = std::function<void(Element &, MouseButton, int shift, int x, int y)>;
// The element under the pointer, null over the form's own body.
using MouseMoveHandler = std::function<void(Element *, int shift, int x, int y)>;
// A key with the text box that holds the keyboard focus (null: the form).
using KeyDownHandler = std::function<void(Element *focus, int keyCode, int shift)>;
using KeyPressHandler = std::function<void(Element *focus, int keyAscii)>;

class Form {
public:
    explicit Form(std::string name) : Name(std::move(name)) {}
    Form(const Form &) = delete;
    Form &operator=(const Form &) = delete;

    std::string Name;
    std::string Caption;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Visible = false;
    WindowState State = WindowState::Normal;
    bool Enabled = true;
    bool Topmost = false;
    int Opacity = 255;
    std::uint32_t BackColor = 0x000000;
    // The user may drag the window by its body (anywhere but its buttons).
    bool DragByBody = false;
    // Each request to bring the window in front of the other windows adds
    // one; the view raises the window when the count changes.
    int FrontRequests = 0;
    // The text box that holds the keyboard focus, kept by the view; null
    // while the form itself has it.
    Element *KeyFocus = nullptr;
    FormEvents Events;

    // Adds an element; its name and index must be new on this form.
    Element &Add(const std::string &name, int index, ElementKind kind);
    Element &Add(const std::string &name, ElementKind kind) { return Add(name, -1, kind); }

    // An element by name and index; a missing one is a programming error and
    // throws std::out_of_range (inside a packet handler that is fatal). The
    // non-const accessors count as a change (see Revision).
    Element &operator()(const std::string &name, int index = -1);
    const Element &operator()(const std::string &name, int index = -1) const;
    bool Has(const std::string &name, int index = -1) const;

    // Every element in the order of addition; addresses stay valid.
    std::deque<Element> &Elements() {
        Touch();
        return elements_;
    }
    const std::deque<Element> &Elements() const { return elements_; }

    // Brings an element in front of every other element of the form.
    void BringToFront(Element &element);

    // The change mark of the elements: it moves whenever code gets write
    // access to an element (the non-const accessors above, Add, or Touch by
    // whoever hands an element out), so a view that saw the same revision
    // last time has nothing new to draw. The form's own fields are few and
    // are compared directly by the view.
    std::uint64_t Revision() const { return revision_; }
    void Touch() { ++revision_; }
    // Brings the window in front of the other windows.
    void BringToFront() { ++FrontRequests; }

    // Handlers of the elements of one name (every index of a control array).
    // A subsystem wires its own controls; the form's events reach them
    // through Route*, which ignore elements that are hidden or disabled.
    void OnClick(const std::string &name, ClickHandler handler);
    void OnMouseDown(const std::string &name, MouseHandler handler);
    // The pointer over an element, or with an empty name over the form's
    // own body (where no element is).
    void OnMouseMove(const std::string &name, MouseMoveHandler handler);
    // Keys go to every key handler of the form, in the order of wiring.
    void OnKeyDown(KeyDownHandler handler);
    void OnKeyPress(KeyPressHandler handler);
    // True when a handler was wired for the element and it took the event.
    bool RouteClick(Element &element);
    bool RouteMouseDown(Element &element, MouseButton button, int shift, int x, int y);
    bool RouteMouseMove(Element *element, int shift, int x, int y);
    void RouteKeyDown(int keyCode, int shift);
    void RouteKeyPress(int keyAscii);
    // Points the form's click, mouse-down, mouse-move and key events at the
    // Route* functions above.
    void RouteEvents();

private:
    Element *Find(const std::string &name, int index) const;

    std::uint64_t revision_ = 0;
    std::deque<Element> elements_;
    std::map<std::pair<std::string, int>, Element *> byName_;
    std::map<std::string, ClickHandler> clicks_;
    std::map<std::string, MouseHandler> mouseDowns_;
    std::map<std::string, MouseMoveHandler> mouseMoves_;
    std::vector<KeyDownHandler> keyDowns_;
    std::vector<KeyPressHandler> keyPresses_;
    int topZ_ = 0;
};

// Places a form centred over another (a dialog over the table).
inline void CentreOver(Form &form, const Form &over) {
    form.Left = over.Left + (over.Width - form.Width) / 2;
    form.Top = over.Top + (over.Height - form.Height) / 2;
}

}  // namespace tw::platform
