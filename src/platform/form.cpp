// The element/form model.
#include "platform/form.h"

#include <stdexcept>
#include <utility>

namespace tw::platform {

Element &Form::Add(const std::string &name, int index, ElementKind kind) {
    // Name plus index is the key. Adding the same pair twice throws logic_error, and each new
    // element gets the next z-order, so it sits above everything added before.
    auto key = std::make_pair(name, index);
    if (byName_.count(key) != 0) {
        throw std::logic_error("element added twice: " + name);
    }
    Element &element = elements_.emplace_back();
    element.Name = name;
    element.Index = index;
    element.Kind = kind;
    element.ZOrder = ++topZ_;
    byName_.emplace(std::move(key), &element);
    Touch();
    return element;
}

// A missing element throws out_of_range naming the form, so the returned pointer is never null.
Element *Form::Find(const std::string &name, int index) const {
    auto found = byName_.find(std::make_pair(name, index));
    if (found == byName_.end()) {
        throw std::out_of_range(Name + ": no element " + name + "(" + std::to_string(index) + ")");
    }
    return found->second;
}

// Mutable access counts as a change and touches the form; the const overload reads without
// touching.
Element &Form::operator()(const std::string &name, int index) {
    Element *element = Find(name, index);
    Touch();
    return *element;
}

const Element &Form::operator()(const std::string &name, int index) const {
    return *Find(name, index);
}

bool Form::Has(const std::string &name, int index) const {
    return byName_.count(std::make_pair(name, index)) != 0;
}

void Form::BringToFront(Element &element) {
    // Taking the next counter value raises the element above all others. For example, with topZ_
    // at 5 the element gets 6.
    element.ZOrder = ++topZ_;
    Touch();
}

// Mouse and click handlers are keyed by element name alone, so all indexes of a name share one
// handler, and a later registration replaces the earlier one.
void Form::OnClick(const std::string &name, ClickHandler handler) {
    clicks_[name] = std::move(handler);
}

void Form::OnMouseDown(const std::string &name, MouseHandler handler) {
    mouseDowns_[name] = std::move(handler);
}

void Form::OnMouseMove(const std::string &name, MouseMoveHandler handler) {
    mouseMoves_[name] = std::move(handler);
}

// Key handlers accumulate and all run in the order they were registered.
void Form::OnKeyDown(KeyDownHandler handler) {
    keyDowns_.push_back(std::move(handler));
}

void Form::OnKeyPress(KeyPressHandler handler) {
    keyPresses_.push_back(std::move(handler));
}

// Hidden or disabled elements, and names with no handler, return false without calling anything.
bool Form::RouteClick(Element &element) {
    auto found = clicks_.find(element.Name);
    if (found == clicks_.end() || !element.Visible || !element.Enabled) {
        return false;
    }
    found->second(element);
    return true;
}

bool Form::RouteMouseDown(Element &element, MouseButton button, int shift, int x, int y) {
    auto found = mouseDowns_.find(element.Name);
    if (found == mouseDowns_.end() || !element.Visible || !element.Enabled) {
        return false;
    }
    found->second(element, button, shift, x, y);
    return true;
}

// A null element stands for the form itself and is looked up under an empty name. A hidden or
// disabled element is refused before the lookup.
bool Form::RouteMouseMove(Element *element, int shift, int x, int y) {
    if (element != nullptr && (!element->Visible || !element->Enabled)) {
        return false;
    }
    auto found = mouseMoves_.find(element != nullptr ? element->Name : std::string());
    if (found == mouseMoves_.end()) {
        return false;
    }
    found->second(element, shift, x, y);
    return true;
}

void Form::RouteKeyDown(int keyCode, int shift) {
    // A handler may wire more handlers; index, do not iterate.
    for (std::size_t i = 0; i < keyDowns_.size(); ++i) {
        keyDowns_[i](KeyFocus, keyCode, shift);
    }
}

void Form::RouteKeyPress(int keyAscii) {
    // Indexed like RouteKeyDown, so a handler wired during a press also runs for that same press.
    for (std::size_t i = 0; i < keyPresses_.size(); ++i) {
        keyPresses_[i](KeyFocus, keyAscii);
    }
}

void Form::RouteEvents() {
    // Each lambda captures this and drops the route results. For mouse moves it also drops the
    // button, so a form must stay in place once its events are routed.
    Events.Click = [this](Element &element) { RouteClick(element); };
    Events.MouseDown = [this](Element &element, MouseButton button, int shift, int x, int y) {
        RouteMouseDown(element, button, shift, x, y);
    };
    Events.MouseMove = [this](Element *element, MouseButton, int shift, int x, int y) {
        RouteMouseMove(element, shift, x, y);
    };
    Events.KeyDown = [this](int keyCode, int shift) { RouteKeyDown(keyCode, shift); };
    Events.KeyPress = [this](int keyAscii) { RouteKeyPress(keyAscii); };
}

}  // namespace tw::platform
