// The element/form model.
#include "platform/form.h"

#include <stdexcept>
#include <utility>

namespace tw::platform {

Element &Form::Add(const std::string &name, int index, ElementKind kind) {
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
    return element;
}

Element &Form::operator()(const std::string &name, int index) {
    auto found = byName_.find(std::make_pair(name, index));
    if (found == byName_.end()) {
        throw std::out_of_range(Name + ": no element " + name + "(" + std::to_string(index) + ")");
    }
    return *found->second;
}

const Element &Form::operator()(const std::string &name, int index) const {
    return const_cast<Form &>(*this)(name, index);
}

bool Form::Has(const std::string &name, int index) const {
    return byName_.count(std::make_pair(name, index)) != 0;
}

void Form::BringToFront(Element &element) {
    element.ZOrder = ++topZ_;
}

void Form::OnClick(const std::string &name, ClickHandler handler) {
    clicks_[name] = std::move(handler);
}

void Form::OnMouseDown(const std::string &name, MouseHandler handler) {
    mouseDowns_[name] = std::move(handler);
}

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

}  // namespace tw::platform
