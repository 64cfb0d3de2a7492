// classIniFile: the client's access to its INI files (the game records file),
// one key or section at a time, with UTF-8 texts in the program and GBK on disk.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/profile_file.h"
#include "platform/text_codec.h"

namespace tw::records {

// One section of an INI file as read at one moment: many keys with one read
// of the file (a game's record is a hundred keys).
class IniSection {
public:
    // As classIniFile::GetIniKey gives the key's value.
    std::string GetIniKey(std::string_view key) const;

private:
    friend class classIniFile;
    IniSection(platform::ProfileSection section, const platform::GbkCodec &codec)
        : section_(std::move(section)), codec_(&codec) {}

    platform::ProfileSection section_;
    const platform::GbkCodec *codec_;
};

// Holds only the file's path and the program's GBK codec (which must outlive
// it): every call opens, changes and closes the file, so objects on the same
// path never disagree. No call but WriteIniKeys reports a failure; a missing
// file reads as empty values.
class classIniFile {
public:
    explicit classIniFile(const platform::GbkCodec &codec) : codec_(&codec) {}

    // key=value in the section; file, section and key are created as needed.
    void WriteIniKey(std::string_view section, std::string_view key, std::string_view value) const;
    // Every key=value of the list in the section, as WriteIniKey one after
    // another would leave the file, with one read and one write of it. The one
    // call that reports: whether the file now holds every value.
    bool WriteIniKeys(std::string_view section,
                      std::span<const std::pair<std::string, std::string>> keys) const;
    // The key's value without surrounding spaces, "" when the file, the section
    // or the key is missing. Values of more than 1023 bytes in GBK come back cut
    // at the last whole character that fits.
    std::string GetIniKey(std::string_view section, std::string_view key) const;
    // The section's keys, read once.
    IniSection GetIniSection(std::string_view section) const;
    void INIFileName(std::string path) { path_ = std::move(path); }
    const std::string &INIFileName() const { return path_; }
    void DelIniKey(std::string_view section, std::string_view key) const;
    void DelIniSec(std::string_view section) const;

private:
    const platform::GbkCodec *codec_;
    std::string path_;
};

// The folder and the file name with exactly one "/" between them: trailing
// "/" of the folder and leading "/" of the name are dropped. An empty folder
// gives the name alone (relative to the current folder), not a path at the root.
std::string JoinFolderAndFile(std::string_view folder, std::string_view fileName);

}  // namespace tw::records
