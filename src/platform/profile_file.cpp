// Our own reader and writer of profile (INI) files.
#include "platform/profile_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tw::platform {
namespace {

// The line end of a file that has none yet; the format comes from Windows.
constexpr std::string_view kDefaultLineEnd = "\r\n";

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Bytes of the GBK character that starts at text[i]: two for a lead byte
// (0x81..0xFE) followed by a trail byte (0x40..0xFE but 0x7F), otherwise one.
// Trail bytes overlap ASCII letters and "[\]", so a byte-wise search for "]"
// or a byte-wise case fold would cut or change a Chinese character.
std::size_t GbkCharLength(std::string_view text, std::size_t i) {
    auto lead = static_cast<unsigned char>(text[i]);
    if (lead >= 0x81 && lead <= 0xFE && i + 1 < text.size()) {
        auto trail = static_cast<unsigned char>(text[i + 1]);
        if (trail >= 0x40 && trail <= 0xFE && trail != 0x7F) {
            return 2;
        }
    }
    return 1;
}

// The longest prefix of at most `limit` bytes that ends on a character boundary.
std::string_view GbkLeft(std::string_view text, std::size_t limit) {
    std::size_t end = 0;
    while (end < text.size()) {
        std::size_t next = end + GbkCharLength(text, end);
        if (next > limit) {
            break;
        }
        end = next;
    }
    return text.substr(0, end);
}

// ASCII letters folded to lower case; double-byte characters stay as they are.
std::string FoldName(std::string_view name) {
    std::string folded;
    folded.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        std::size_t length = GbkCharLength(name, i);
        char c = name[i];
        if (length == 1 && c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        folded.push_back(c);
        if (length == 2) {
            folded.push_back(name[i + 1]);
        }
        i += length;
    }
    return folded;
}

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

struct Line {
    std::string text;  // without its line end
    std::string end;   // "\r\n", "\n", or "" for a last line that has none
};

enum class LineKind { Other, Header, Key };

struct ParsedLine {
    LineKind kind = LineKind::Other;
    std::string_view name;   // section name of a header, key name of a key line
    std::string_view value;  // key lines only, without surrounding blanks
};

// "[name]" where the name runs to the last "]" of the line; a "[" without a
// "]" is no header. Otherwise a line with "=" is a key line, split at the
// first "=" so that values may hold "=". Anything else is kept untouched.
ParsedLine ParseLine(std::string_view text) {
    std::string_view content = Trim(text);
    if (!content.empty() && content.front() == '[') {
        std::size_t close = std::string_view::npos;
        for (std::size_t i = 1; i < content.size(); i += GbkCharLength(content, i)) {
            if (content[i] == ']') {
                close = i;
            }
        }
        if (close != std::string_view::npos) {
            return {LineKind::Header, Trim(content.substr(1, close - 1)), {}};
        }
    }
    std::size_t equals = content.find('=');
    if (equals != std::string_view::npos) {
        return {LineKind::Key, Trim(content.substr(0, equals)), Trim(content.substr(equals + 1))};
    }
    return {};
}

struct Document {
    std::vector<Line> lines;
    std::string lineEnd{kDefaultLineEnd};
};

Document Parse(std::string_view bytes) {
    Document document;
    bool lineEndKnown = false;
    while (!bytes.empty()) {
        std::size_t newline = bytes.find('\n');
        Line line;
        if (newline == std::string_view::npos) {
            line.text = std::string(bytes);
            bytes = {};
        } else {
            std::size_t textEnd = newline;
            if (textEnd > 0 && bytes[textEnd - 1] == '\r') {
                --textEnd;
            }
            line.text = std::string(bytes.substr(0, textEnd));
            line.end = std::string(bytes.substr(textEnd, newline + 1 - textEnd));
            bytes.remove_prefix(newline + 1);
            if (!lineEndKnown) {
                document.lineEnd = line.end;
                lineEndKnown = true;
            }
        }
        document.lines.push_back(std::move(line));
    }
    return document;
}

std::string Serialise(const Document &document) {
    std::string bytes;
    for (const Line &line : document.lines) {
        bytes += line.text;
        bytes += line.end;
    }
    return bytes;
}

// Lines [begin, end) of one occurrence of a section: its header and
// everything up to the next header.
struct SectionRange {
    std::size_t begin;
    std::size_t end;
};

// Every occurrence of the section, in file order. A section that appears twice
// reads as one: its keys are looked up in the first occurrence, then the next.
std::vector<SectionRange> FindSection(const Document &document, std::string_view section) {
    std::string wanted = FoldName(section);
    std::vector<SectionRange> ranges;
    bool inside = false;
    for (std::size_t i = 0; i < document.lines.size(); ++i) {
        ParsedLine parsed = ParseLine(document.lines[i].text);
        if (parsed.kind != LineKind::Header) {
            continue;
        }
        if (inside) {
            ranges.back().end = i;
        }
        inside = FoldName(parsed.name) == wanted;
        if (inside) {
            ranges.push_back({i, document.lines.size()});
        }
    }
    return ranges;
}

// Indices of the key's lines within the section, in file order.
std::vector<std::size_t> FindKey(const Document &document, const std::vector<SectionRange> &ranges,
                                 std::string_view key) {
    std::string wanted = FoldName(key);
    std::vector<std::size_t> found;
    for (const SectionRange &range : ranges) {
        for (std::size_t i = range.begin + 1; i < range.end; ++i) {
            ParsedLine parsed = ParseLine(document.lines[i].text);
            if (parsed.kind == LineKind::Key && FoldName(parsed.name) == wanted) {
                found.push_back(i);
            }
        }
    }
    return found;
}

void InsertLine(Document &document, std::size_t at, std::string text) {
    if (at > 0 && document.lines[at - 1].end.empty()) {
        document.lines[at - 1].end = document.lineEnd;
    }
    document.lines.insert(document.lines.begin() + static_cast<std::ptrdiff_t>(at),
                          Line{std::move(text), document.lineEnd});
}

void EraseLines(Document &document, std::size_t begin, std::size_t end) {
    document.lines.erase(document.lines.begin() + static_cast<std::ptrdiff_t>(begin),
                         document.lines.begin() + static_cast<std::ptrdiff_t>(end));
}

// Where a key the section lacks goes: after its first occurrence's last
// non-blank line, so that blank lines that separate it from the next section
// stay where they are.
std::size_t NewKeyPlace(const Document &document, const SectionRange &range) {
    std::size_t at = range.begin + 1;
    for (std::size_t i = at; i < range.end; ++i) {
        if (!Trim(document.lines[i].text).empty()) {
            at = i + 1;
        }
    }
    return at;
}

// Sets keys of one section in one pass over the document: the file's keys are
// looked up in a table, a key keeps its spelling and its place and only what
// follows its "=" changes, and the keys the section lacks are inserted together
// where setting them one after another would have put them (a section that is
// missing goes at the end of the file). Names must be valid and values single
// lines. Returns whether the document changed.
bool SetKeys(Document &document, std::string_view section,
             const std::vector<std::pair<std::string_view, std::string>> &keys) {
    if (keys.empty()) {
        return false;
    }
    std::vector<SectionRange> ranges = FindSection(document, section);
    // The first line of every key of the section, by folded name.
    std::unordered_map<std::string, std::size_t> found;
    for (const SectionRange &range : ranges) {
        for (std::size_t i = range.begin + 1; i < range.end; ++i) {
            ParsedLine parsed = ParseLine(document.lines[i].text);
            if (parsed.kind == LineKind::Key) {
                found.emplace(FoldName(parsed.name), i);
            }
        }
    }
    bool changed = false;
    std::vector<std::string> added;  // new lines, in the order of their first write
    std::unordered_map<std::string, std::size_t> addedAt;
    for (const auto &[key, value] : keys) {
        std::string folded = FoldName(key);
        if (auto existing = found.find(folded); existing != found.end()) {
            std::string &text = document.lines[existing->second].text;
            std::size_t valueStart = text.find('=') + 1;
            if (std::string_view(text).substr(valueStart) != value) {
                text.replace(valueStart, std::string::npos, value);
                changed = true;
            }
        } else if (auto pending = addedAt.find(folded); pending != addedAt.end()) {
            added[pending->second] = std::string(key) + "=" + value;
        } else {
            addedAt.emplace(std::move(folded), added.size());
            added.push_back(std::string(key) + "=" + value);
        }
    }
    if (added.empty()) {
        return changed;
    }
    std::size_t at = document.lines.size();
    if (ranges.empty()) {
        InsertLine(document, at++, "[" + std::string(section) + "]");
    } else {
        at = NewKeyPlace(document, ranges.front());
    }
    for (std::string &line : added) {
        InsertLine(document, at++, std::move(line));
    }
    return true;
}

bool DeleteKey(Document &document, std::string_view section, std::string_view key) {
    std::vector<std::size_t> keys = FindKey(document, FindSection(document, section), key);
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
        EraseLines(document, *it, *it + 1);
    }
    return !keys.empty();
}

// Removes every occurrence, so that a deleted section cannot come back from a
// second header of the same name.
bool DeleteSection(Document &document, std::string_view section) {
    std::vector<SectionRange> ranges = FindSection(document, section);
    for (auto it = ranges.rbegin(); it != ranges.rend(); ++it) {
        EraseLines(document, it->begin, it->end);
    }
    return !ranges.empty();
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }
    // Closes now and tells whether the last writes reached the file.
    bool Close() {
        int fd = std::exchange(fd_, -1);
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

struct FileContents {
    bool exists = false;
    mode_t mode = 0;
    std::string bytes;
};

// The file's bytes; an empty result for a missing file, nullopt for a file
// that is there but cannot be read (or is no regular file).
std::optional<FileContents> ReadFile(const std::filesystem::path &path) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) {
        if (errno == ENOENT) {
            return FileContents{};
        }
        return std::nullopt;
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    FileContents contents{true, status.st_mode & 07777, {}};
    char buffer[65536];
    for (;;) {
        ssize_t count = ::read(file.get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        if (count == 0) {
            return contents;
        }
        contents.bytes.append(buffer, static_cast<std::size_t>(count));
    }
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t count = ::write(fd, bytes.data(), bytes.size());
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

// A new file beside the target, then a rename over it: a crash at any moment
// leaves either the old file or the new one, never a mix. No fsync: the file
// is rewritten at every finished game; the rename alone already guards
// against the program dying mid-write. Returns whether the new file took
// the old one's place.
bool ReplaceFile(const std::filesystem::path &path, const FileContents &old,
                 std::string_view bytes) {
    std::filesystem::path target = path;
    std::error_code error;
    if (std::filesystem::is_symlink(path, error)) {
        std::filesystem::path resolved = std::filesystem::canonical(path, error);
        if (!error) {
            target = resolved;
        }
    }
    std::filesystem::path temporary = target;
    temporary.replace_filename("." + target.filename().string() + ".XXXXXX");
    std::string name = temporary.string();
    FileDescriptor file(::mkostemp(name.data(), O_CLOEXEC));
    if (file.get() < 0) {
        return false;
    }
    bool written = WriteAll(file.get(), bytes);
    if (written && old.exists) {
        written = ::fchmod(file.get(), old.mode) == 0;
    }
    written = file.Close() && written;
    if (!written || std::rename(name.c_str(), target.c_str()) != 0) {
        ::unlink(name.c_str());
        return false;
    }
    return true;
}

// Names that cannot be stored in a line of the file.
bool RefusedSection(std::string_view section) {
    return HasLineBreak(section);
}
bool RefusedKey(std::string_view key) {
    return HasLineBreak(key) || key.find('=') != std::string_view::npos ||
           (!key.empty() && key.front() == '[');
}

// A line break would end the line early and let the rest of the value pose
// as keys or sections of its own.
std::string OneLine(std::string_view value) {
    std::string line(value);
    for (char &c : line) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return line;
}

}  // namespace

void WriteProfileString(const std::filesystem::path &path, std::string_view section,
                        std::optional<std::string_view> key,
                        std::optional<std::string_view> value) {
    section = Trim(section);
    if (RefusedSection(section)) {
        return;
    }
    std::string_view keyName;
    if (key) {
        keyName = Trim(*key);
        if (RefusedKey(keyName)) {
            return;
        }
    }
    std::optional<FileContents> contents = ReadFile(path);
    if (!contents) {
        return;
    }
    Document document = Parse(contents->bytes);
    bool changed = false;
    if (!key) {
        changed = DeleteSection(document, section);
    } else if (!value) {
        changed = DeleteKey(document, section, keyName);
    } else {
        changed = SetKeys(document, section, {{keyName, OneLine(*value)}});
    }
    if (changed) {
        ReplaceFile(path, *contents, Serialise(document));
    }
}

bool WriteProfileStrings(const std::filesystem::path &path, std::string_view section,
                         std::span<const ProfileKey> keys) {
    section = Trim(section);
    if (RefusedSection(section)) {
        return false;
    }
    bool allStored = true;
    std::vector<std::pair<std::string_view, std::string>> accepted;
    accepted.reserve(keys.size());
    for (const ProfileKey &entry : keys) {
        std::string_view keyName = Trim(entry.key);
        if (RefusedKey(keyName)) {
            allStored = false;
        } else {
            accepted.emplace_back(keyName, OneLine(entry.value));
        }
    }
    std::optional<FileContents> contents = ReadFile(path);
    if (!contents) {
        return false;
    }
    Document document = Parse(contents->bytes);
    if (SetKeys(document, section, accepted)) {
        allStored = ReplaceFile(path, *contents, Serialise(document)) && allStored;
    }
    return allStored;
}

std::string GetProfileString(const std::filesystem::path &path, std::string_view section,
                             std::string_view key, std::string_view defaultValue,
                             std::size_t size) {
    return ReadProfileSection(path, section).Get(key, defaultValue, size);
}

ProfileSection ReadProfileSection(const std::filesystem::path &path, std::string_view section) {
    ProfileSection read;
    std::optional<FileContents> contents = ReadFile(path);
    if (!contents) {
        return read;
    }
    Document document = Parse(contents->bytes);
    for (const SectionRange &range : FindSection(document, Trim(section))) {
        for (std::size_t i = range.begin + 1; i < range.end; ++i) {
            ParsedLine parsed = ParseLine(document.lines[i].text);
            if (parsed.kind == LineKind::Key) {
                read.values_.emplace(FoldName(parsed.name), parsed.value);
            }
        }
    }
    return read;
}

std::string ProfileSection::Get(std::string_view key, std::string_view defaultValue,
                                std::size_t size) const {
    if (size == 0) {
        return {};
    }
    std::string_view found;
    if (auto value = values_.find(FoldName(Trim(key))); value != values_.end()) {
        found = value->second;
    } else {
        while (!defaultValue.empty() && defaultValue.back() == ' ') {
            defaultValue.remove_suffix(1);
        }
        found = defaultValue;
    }
    return std::string(GbkLeft(found, size - 1));
}

}  // namespace tw::platform
