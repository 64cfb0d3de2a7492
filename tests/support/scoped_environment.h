// An environment variable set (or unset) for one scope, then put back as it was.
// Header-only and free of Qt and of the client, for any suite.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace tw::testing {

// Points an environment variable elsewhere, or nowhere when the value is nullptr, until the
// object goes out of scope; then the old value returns, or the variable goes if it had none.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char *name, const char *value) : name_(name) {
        if (const char *old = std::getenv(name)) {
            old_ = old;
        }
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ScopedEnvironment(const char *name, const std::string &value)
        : ScopedEnvironment(name, value.c_str()) {}
    ~ScopedEnvironment() {
        if (old_) {
            ::setenv(name_.c_str(), old_->c_str(), 1);
        } else {
            ::unsetenv(name_.c_str());
        }
    }
    ScopedEnvironment(const ScopedEnvironment &) = delete;
    ScopedEnvironment &operator=(const ScopedEnvironment &) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

}  // namespace tw::testing
