// Profile files: reading and writing single keys of an INI file on disk, with
// the behaviour of the Windows private profile-string functions.
//
// The file holds "[section]" header lines, each followed by "key=value" lines.
// Section and key names compare without regard to ASCII case, and surrounding
// blanks of names and values do not count. Every other line (comments, blank
// lines, lines before the first section) is kept as it is when the file is
// rewritten. All texts are byte strings in the GBK code page, as they are on
// disk; callers convert.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tw::platform {

// Changes the file at `path`, in the manner of WritePrivateProfileStringA:
//   key and value given       key=value in the section, creating the file, the
//                             section or the key as needed; an existing key keeps
//                             its place and gets the new value;
//   key given, value nullopt  removes the key from the section;
//   key nullopt               removes the whole section with all its lines.
// The file is replaced in one step (a new file beside it, then a rename), so a
// reader never sees half of it. Failures are not reported: a write to a place
// that cannot be written is lost, and a file that exists but cannot be read is
// left alone rather than overwritten.
// Names that cannot be stored in a line of the file are refused (nothing is
// written): a section or key containing a line break, a key containing "=" or
// starting with "[". Line breaks inside a value are stored as spaces.
void WriteProfileString(const std::filesystem::path &path, std::string_view section,
                        std::optional<std::string_view> key, std::optional<std::string_view> value);

// One key and its new value for WriteProfileStrings.
struct ProfileKey {
    std::string_view key;
    std::string_view value;
};

// Sets every key of the list in the section, with the same result as
// WriteProfileString called for each in turn (a refused name is skipped, a key
// given twice keeps the later value), but reading the file once and replacing
// it at most once. Returns whether the file now holds every value: false when
// it could not be read or replaced, or a name was refused.
bool WriteProfileStrings(const std::filesystem::path &path, std::string_view section,
                         std::span<const ProfileKey> keys);

// The value of one key, in the manner of GetPrivateProfileStringA with a
// buffer of `size` bytes: the stored value without surrounding blanks, or
// `defaultValue` without trailing spaces when the file, the section or the key
// is missing; either way cut to at most size - 1 bytes, and never in the
// middle of a double-byte character. A size of 0 gives "".
std::string GetProfileString(const std::filesystem::path &path, std::string_view section,
                             std::string_view key, std::string_view defaultValue, std::size_t size);

// One section of a profile file as it stood when it was read, for reading
// many of its keys with one read of the file.
class ProfileSection {
public:
    // What GetProfileString gives for the key, read at the time of the section.
    std::string Get(std::string_view key, std::string_view defaultValue, std::size_t size) const;

private:
    friend ProfileSection ReadProfileSection(const std::filesystem::path &path,
                                             std::string_view section);
    // The first value of each key, by its name with ASCII letters folded.
    std::unordered_map<std::string, std::string> values_;
};

// Reads every key of the section (of each of its occurrences, as
// GetProfileString finds them); a file that is missing or cannot be read, or
// lacks the section, gives a section without keys.
ProfileSection ReadProfileSection(const std::filesystem::path &path, std::string_view section);

}  // namespace tw::platform
