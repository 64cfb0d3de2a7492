// The element/form model.
#include "platform/form.h"

#include <stdexcept>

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

}  // namespace tw::platform
