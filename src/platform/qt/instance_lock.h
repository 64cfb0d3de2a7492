// The per-user instance lock: an advisory lock (flock) on a file beside the
// window sockets. The lock, not the file, says that an instance runs, so a
// file left behind by a crash, a full disk or another program never keeps a
// later instance out, and the lock goes with the process that held it.
#pragma once

#include <string>

namespace tw::platform::qt {

class InstanceLock {
public:
    enum class Outcome {
        Acquired,
        HeldByAnother,  // a live process holds the lock on this file
        Failed,         // no lock could be taken, for a reason of the file system
    };

    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    // Takes the lock on the file at path, creating it or clearing what stands
    // in its way (a file this process may not open, a link, an empty folder).
    // On Failed, problem (when given) says why.
    Outcome Acquire(const std::string &path, std::string *problem = nullptr);
    bool IsHeld() const { return descriptor_ >= 0; }
    // Removes the file, if it is still the one locked, and lets the lock go.
    void Release();

private:
    int descriptor_ = -1;
    std::string path_;
};

}  // namespace tw::platform::qt
