// classIniFile over the profile-file functions, converting texts to and from GBK.
#include "records/ini_file.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/profile_file.h"

namespace tw::records {
namespace {

// The buffer the value is read into, terminator included.
constexpr std::size_t kValueBufferSize = 1024;

}  // namespace

// The section, key and value are all converted to GBK before the platform write, which opens and
// closes the file within this one call.
void classIniFile::WriteIniKey(std::string_view section, std::string_view key,
                               std::string_view value) const {
    platform::WriteProfileString(path_, codec_->ToGbk(section), codec_->ToGbk(key),
                                 codec_->ToGbk(value));
}

bool classIniFile::WriteIniKeys(std::string_view section,
                                std::span<const std::pair<std::string, std::string>> keys) const {
    // The GBK texts are gathered first, with the vector reserved to its final size, and the
    // entries are built from them in a second pass; gbk stays alive until WriteProfileStrings
    // returns.
    std::vector<std::pair<std::string, std::string>> gbk;
    gbk.reserve(keys.size());
    for (const auto &[key, value] : keys) {
        gbk.emplace_back(codec_->ToGbk(key), codec_->ToGbk(value));
    }
    std::vector<platform::ProfileKey> entries;
    entries.reserve(gbk.size());
    for (const auto &[key, value] : gbk) {
        entries.push_back({key, value});
    }
    // The platform's result is passed through unchanged; no other method here returns one.
    return platform::WriteProfileStrings(path_, codec_->ToGbk(section), entries);
}

std::string classIniFile::GetIniKey(std::string_view section, std::string_view key) const {
    // Reads the whole section for one key; a caller after several keys of one section can call
    // GetIniSection once and look each key up on the result.
    return GetIniSection(section).GetIniKey(key);
}

IniSection classIniFile::GetIniSection(std::string_view section) const {
    return {platform::ReadProfileSection(path_, codec_->ToGbk(section)), *codec_};
}

std::string IniSection::GetIniKey(std::string_view key) const {
    // The default is "" and the buffer is 1024 bytes, terminator included.
    std::string value = section_.Get(codec_->ToGbk(key), "", kValueBufferSize);
    // Any '\0' bytes in the text are removed before trimming.
    value.erase(std::remove(value.begin(), value.end(), '\0'), value.end());
    // Only ' ' is trimmed, not tabs, and the trim works on the GBK bytes before UTF-8 conversion:
    // "  ab " gives first 2 and last 3, so "ab" is converted; a value of only spaces gives "".
    std::size_t first = value.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    std::size_t last = value.find_last_not_of(' ');
    return codec_->ToUtf8(std::string_view(value).substr(first, last + 1 - first));
}

void classIniFile::DelIniKey(std::string_view section, std::string_view key) const {
    // Differs from WriteIniKey only in passing std::nullopt for the value; DelIniSec also passes
    // std::nullopt for the key.
    platform::WriteProfileString(path_, codec_->ToGbk(section), codec_->ToGbk(key), std::nullopt);
}

void classIniFile::DelIniSec(std::string_view section) const {
    platform::WriteProfileString(path_, codec_->ToGbk(section), std::nullopt, std::nullopt);
}

std::string JoinFolderAndFile(std::string_view folder, std::string_view fileName) {
    // Leading '/' of the name goes first, so an empty folder gives a relative name. Folder "/" is
    // not empty at the check and strips to nothing, so it gives "/name"; "a//" with "/b" gives
    // "a/b".
    while (!fileName.empty() && fileName.front() == '/') {
        fileName.remove_prefix(1);
    }
    if (folder.empty()) {
        return std::string(fileName);
    }
    while (!folder.empty() && folder.back() == '/') {
        folder.remove_suffix(1);
    }
    std::string joined(folder);
    joined += '/';
    joined += fileName;
    return joined;
}

}  // namespace tw::records
