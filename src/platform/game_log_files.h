// The files behind the game logs: the folder they live in, the one log being
// written, the logs read back, and the window that replays one.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tw::platform {

class GameLogFiles {
public:
    virtual ~GameLogFiles() = default;

    // Makes the folder (mode 0700) unless it is there already. On failure
    // errno says why.
    virtual bool MakeFolder(const std::string &folder) = 0;
    // The names (not paths) of the entries of a folder, in no order; none
    // when it cannot be read.
    virtual std::vector<std::string> Names(const std::string &folder) = 0;
    virtual void Remove(const std::string &path) = 0;

    // Starts a new file to write, which must not exist yet; a file being
    // written before is closed. On failure errno says why.
    virtual bool Create(const std::string &path) = 0;
    // Appends to the file being written and flushes it, so that a crash
    // loses at most these bytes. On failure errno says why.
    virtual bool Append(std::span<const std::uint8_t> bytes) = 0;
    virtual bool Writing() const = 0;
    virtual void Close() = 0;

    // At most `limit` bytes of a file; nothing when it cannot be read.
    // `longer` tells whether the file goes on past the limit.
    virtual std::optional<std::vector<std::uint8_t>> Read(const std::string &path,
                                                          std::size_t limit, bool &longer) = 0;

    // Whether a log can be shown in a replay window here.
    virtual bool CanReplay() const = 0;
    virtual void OpenReplay(const std::string &path) = 0;
};

// The logs on this machine's disk, through the C library. A replay opens
// through the opener given; without one the program cannot replay.
class DiskGameLogFiles : public GameLogFiles {
public:
    using Opener = std::function<void(const std::string &path)>;

    DiskGameLogFiles() = default;
    explicit DiskGameLogFiles(Opener opener) : opener_(std::move(opener)) {}

    bool MakeFolder(const std::string &folder) override;
    std::vector<std::string> Names(const std::string &folder) override;
    void Remove(const std::string &path) override;
    bool Create(const std::string &path) override;
    bool Append(std::span<const std::uint8_t> bytes) override;
    bool Writing() const override { return file_ != nullptr; }
    void Close() override { file_.reset(); }
    std::optional<std::vector<std::uint8_t>> Read(const std::string &path, std::size_t limit,
                                                  bool &longer) override;
    bool CanReplay() const override { return static_cast<bool>(opener_); }
    void OpenReplay(const std::string &path) override;

private:
    struct FileCloser {
        void operator()(std::FILE *file) const { std::fclose(file); }
    };

    Opener opener_;
    std::unique_ptr<std::FILE, FileCloser> file_;
};

}  // namespace tw::platform
