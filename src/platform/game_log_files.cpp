// The game logs' files on disk.
#include "platform/game_log_files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace tw::platform {

bool DiskGameLogFiles::MakeFolder(const std::string &folder) {
    // Succeeds when mkdir creates the folder, and also when it fails only because an entry of that
    // name already exists.
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

std::vector<std::string> DiskGameLogFiles::Names(const std::string &folder) {
    std::vector<std::string> names;
    // The directory handle closes on every return path, with closedir as the deleter.
    std::unique_ptr<DIR, int (*)(DIR *)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) {
        return names;
    }
    // Every entry readdir yields is kept, including "." and ".." where the system lists them.
    while (const dirent *entry = ::readdir(dir.get())) {
        names.emplace_back(entry->d_name);
    }
    return names;
}

void DiskGameLogFiles::Remove(const std::string &path) {
    std::remove(path.c_str());
}

bool DiskGameLogFiles::Create(const std::string &path) {
    // "x": a log never overwrites another.
    file_.reset(std::fopen(path.c_str(), "wbx"));
    return file_ != nullptr;
}

bool DiskGameLogFiles::Append(std::span<const std::uint8_t> bytes) {
    if (!file_) {
        // Sets errno so that callers, who read errno on failure, still get a reason when no file
        // is open.
        errno = EBADF;
        return false;
    }
    return std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) == bytes.size() &&
           std::fflush(file_.get()) == 0;
}

std::optional<std::vector<std::uint8_t>> DiskGameLogFiles::Read(const std::string &path,
                                                                std::size_t limit, bool &longer) {
    longer = false;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    std::array<std::uint8_t, 65536> chunk{};
    while (true) {
        const std::size_t n = std::fread(chunk.data(), 1, chunk.size(), file.get());
        if (n == 0) {
            break;
        }
        // With limit 100000, the first 65536-byte chunk fits whole; the second leaves room 34464,
        // so only those bytes are kept and longer is set.
        const std::size_t room = limit - bytes.size();
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + std::min(n, room));
        if (n > room) {
            longer = true;
            break;
        }
    }
    // A read error, as opposed to end of file, discards the partial data.
    if (std::ferror(file.get()) != 0) {
        return std::nullopt;
    }
    return bytes;
}

void DiskGameLogFiles::OpenReplay(const std::string &path) {
    if (opener_) {
        opener_(path);
    }
}

}  // namespace tw::platform
