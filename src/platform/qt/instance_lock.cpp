// The instance lock on flock(2): the kernel drops the lock when the holder's
// last descriptor closes, also when the process is killed, so what the file
// holds never matters.
#include "platform/qt/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace tw::platform::qt {
namespace {

// Each try can lose a race with a holder that removes its file on the way
// out, or with another starter that clears an obstacle; a few tries settle it.
constexpr int kTries = 5;

bool SameFile(const struct stat &a, const struct stat &b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The path names something this process cannot open as its lock file.
// The folder is the user's own (mode 0700), so nothing in it belongs to
// anyone else: a file of the user's without permissions gets them back (its
// holder, if any, keeps its lock on the same file), anything else goes.
bool ClearObstacle(const std::string &path, int openError) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        return errno == ENOENT;  // gone meanwhile: try again
    }
    if ((openError == EACCES || openError == EPERM) && S_ISREG(status.st_mode) &&
        status.st_uid == ::geteuid()) {
        return ::chmod(path.c_str(), 0600) == 0;
    }
    std::error_code error;
    std::filesystem::remove(path, error);
    return !error;
}

void WriteProcessId(int descriptor) {
    // For a person who looks; the lock itself is what counts.
    const std::string text = std::to_string(::getpid()) + "\n";
    if (::ftruncate(descriptor, 0) == 0) {
        [[maybe_unused]] ssize_t written = ::pwrite(descriptor, text.data(), text.size(), 0);
    }
}

}  // namespace

InstanceLock::~InstanceLock() {
    Release();
}

InstanceLock::Outcome InstanceLock::Acquire(const std::string &path, std::string *problem) {
    if (IsHeld()) {
        return Outcome::Acquired;
    }
    auto fail = [&](const std::string &why) {
        if (problem != nullptr) {
            *problem = path + ": " + why;
        }
        return Outcome::Failed;
    };
    for (int attempt = 0; attempt < kTries; ++attempt) {
        const int descriptor =
            ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (descriptor < 0) {
            const int error = errno;
            if (error != EINTR && !ClearObstacle(path, error)) {
                return fail(std::strerror(error));
            }
            continue;
        }
        struct stat opened {};
        if (::fstat(descriptor, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(descriptor);
            std::error_code error;
            std::filesystem::remove(path, error);
            if (error) {
                return fail("is not a plain file and cannot be removed: " + error.message());
            }
            continue;
        }
        if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(descriptor);
            if (error == EWOULDBLOCK) {
                return Outcome::HeldByAnother;
            }
            if (error == EINTR) {
                continue;
            }
            return fail(std::string("cannot be locked: ") + std::strerror(error));
        }
        // The holder before us removes its file as it ends: a lock taken on a
        // file that has left the folder would keep nobody out.
        struct stat named {};
        if (::lstat(path.c_str(), &named) != 0 || !SameFile(opened, named)) {
            ::close(descriptor);
            continue;
        }
        WriteProcessId(descriptor);
        descriptor_ = descriptor;
        path_ = path;
        return Outcome::Acquired;
    }
    return fail("keeps changing while the lock is taken");
}

void InstanceLock::Release() {
    if (!IsHeld()) {
        return;
    }
    // Removed while still locked, and only if it is still this file, so that
    // a starter never takes a lock on a file that is on its way out unseen.
    struct stat opened {};
    struct stat named {};
    if (::fstat(descriptor_, &opened) == 0 && ::lstat(path_.c_str(), &named) == 0 &&
        SameFile(opened, named)) {
        ::unlink(path_.c_str());
    }
    ::close(descriptor_);
    descriptor_ = -1;
    path_.clear();
}

}  // namespace tw::platform::qt
