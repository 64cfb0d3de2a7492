// Profile files: reading, writing and deleting keys and sections of INI files
// in a temporary folder.
#include "platform/profile_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace tw::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Tests the INI-style profile functions against files written byte for byte in a fresh temporary
// folder for each test. SetUp makes a folder named from the process id and a random number and
// points file_ at a file inside it, and TearDown removes the whole folder, so tests never share
// files. Each test seeds the file with WriteRaw, calls GetProfileString, ReadProfileSection,
// WriteProfileString or WriteProfileStrings, then checks the raw bytes with ReadRaw or the folder
// listing with FolderEntries. Most tests are tables of rows run in a loop under SCOPED_TRACE, so a
// failure names its row, and WriteRaw truncates so each row sees only its own bytes.
class ProfileFileTest : public ::testing::Test {
protected:
    // The process id and a random_device draw keep folder names apart between processes and runs.
    // file_ is only a path here and no file is created, so every test starts with the profile
    // missing.
    void SetUp() override {
        std::random_device random;
        folder_ = fs::temp_directory_path() /
                  ("tw-profile-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
        fs::create_directories(folder_);
        file_ = folder_ / "info.lz";
    }
    void TearDown() override {
        // The error_code overload keeps TearDown from throwing when removal fails, so cleanup
        // trouble cannot mask the test's own result.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // Binary mode and truncation put the exact bytes on disk, so CR, LF and NUL bytes reach the
    // file unchanged. Rows that need a NUL build their strings with the s suffix, because a plain
    // literal would stop at the first NUL.
    void WriteRaw(const std::string &bytes) const {
        std::ofstream out(file_, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    // Reads the whole file as raw bytes, so expectations can spell out every CR and LF the writer
    // produced.
    std::string ReadRaw() const {
        std::ifstream in(file_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Returns bare file names without the folder, so tests compare against names such as
    // "info.lz". The directory_iterator order is unspecified, which is why the caller with two
    // entries sorts them first.
    std::vector<fs::path> FolderEntries() const {
        std::vector<fs::path> entries;
        for (const fs::directory_entry &entry : fs::directory_iterator(folder_)) {
            entries.push_back(entry.path().filename());
        }
        return entries;
    }
    std::string Get(std::string_view section, std::string_view key,
                    std::string_view defaultValue = "<none>", std::size_t size = 1024) const {
        return GetProfileString(file_, section, key, defaultValue, size);
    }

    // Unique to each test and removed whole in TearDown.
    fs::path folder_;
    // The profile under test, inside folder_. Some tests also link or write other paths beside it.
    fs::path file_;
};

// A read on a missing file returns the default and must leave no file behind.
TEST_F(ProfileFileTest, MissingFileSectionOrKeyGivesTheDefault) {
    EXPECT_EQ(Get("s", "k", "fallback"), "fallback");
    EXPECT_FALSE(fs::exists(file_)) << "reading must not create the file";

    // The file uses CRLF line ends, and each row below changes one thing from the "present key"
    // case.
    WriteRaw("[s]\r\nk=v\r\n");
    struct Case {
        const char *name;
        std::string section;
        std::string key;
        std::string defaultValue;
        std::size_t size;
        std::string expected;
    };
    // The size column is the buffer size including the terminator: size 5 keeps four bytes, giving
    // "fall". A default loses its trailing blanks but keeps its leading ones, so "  d  " comes
    // back as "  d".
    const Case cases[] = {
        {"missing section", "t", "k", "fallback", 1024, "fallback"},
        {"missing key", "s", "j", "fallback", 1024, "fallback"},
        {"default loses trailing spaces only", "s", "j", "  d  ", 1024, "  d"},
        {"default is cut to the buffer", "s", "j", "fallback", 5, "fall"},
        {"empty default", "s", "j", "", 1024, ""},
        {"present key", "s", "k", "fallback", 1024, "v"},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Get(row.section, row.key, row.defaultValue, row.size), row.expected);
    }
}

// Each row is read twice: once directly, and once from a ProfileSection taken before the file is
// removed. Both reads must agree, and the second shows that the section holds its own copy of the
// values.
TEST_F(ProfileFileTest, ReadsValuesTheWayTheFormatDefinesThem) {
    struct Case {
        const char *name;
        std::string file;
        std::string section;
        std::string key;
        std::string expected;
    };
    // 1 << 20 is 1,048,576 bytes, far past the 1024-byte buffer. One row puts this line before the
    // section to show a long line is skipped whole. Another uses it as a value, which comes back
    // cut to 1023 x's.
    const std::string longLine(1 << 20, 'x');
    const Case cases[] = {
        {"blanks around names and value", "[ s ]\r\n  k \t=   v  v \t \r\n", "s", "k", "v  v"},
        {"blanks around the asked names", "[s]\nk=v\n", " s ", "\tk ", "v"},
        {"equals signs in the value", "[s]\nk=a=b==\n", "s", "k", "a=b=="},
        {"empty value is a value", "[s]\nk=\n", "s", "k", ""},
        {"line without '=' is no key", "[s]\nk\n", "s", "k", "<none>"},
        {"LF line ends", "[s]\nk=v\n", "s", "k", "v"},
        {"CRLF line ends", "[s]\r\nk=v\r\n", "s", "k", "v"},
        {"no newline at the end", "[s]\r\nk=v", "s", "k", "v"},
        {"names ignore ASCII case", "[SeCtIoN]\nKeY=v\n", "section", "kEy", "v"},
        {"key before any section belongs to none", "k=top\n[s]\nk=in\n", "s", "k", "in"},
        {"no section of its own for top lines", "k=top\n[s]\nk=in\n", "", "k", "<none>"},
        {"first of two equal keys", "[s]\nk=1\nK=2\n", "s", "k", "1"},
        {"same section twice reads as one", "[s]\na=1\n[t]\nb=2\n[S]\nb=3\n", "s", "b", "3"},
        {"key of another section", "[s]\na=1\n[t]\nb=2\n", "s", "b", "<none>"},
        {"'[' without ']' is no header", "[s]\n[broken\nk=v\n", "s", "k", "v"},
        {"header runs to the last ']'", "[a]b]\nk=v\n", "a]b", "k", "v"},
        {"text after the header", "[s] ; records\nk=v\n", "s", "k", "v"},
        {"comment lines are skipped", "[s]\n; k is below\n# so is this\nk=v\n", "s", "k", "v"},
        // 0xB0 0x5D is one GBK character whose second byte is "]".
        {"']' inside a double-byte character", "[\xB0\x5D]\nk=v\n", "\xB0\x5D", "k", "v"},
        {"no header when ']' is only a second byte", "[s]\n[\xB0\x5D\nk=v\n", "s", "k", "v"},
        // 0xB0 0x41 and 0xB0 0x61 are two different characters, not two cases.
        {"double-byte characters are not case-folded", "[s]\n\xB0\x41=v\n", "s", "\xB0\x61",
         "<none>"},
        {"double-byte key", "[s]\n\xB0\x41=v\n", "s", "\xB0\x41", "v"},
        {"NUL bytes in a value are kept", "[s]\nk=a\0b\n"s, "s", "k", "a\0b"s},
        {"binary junk around", "\xFF\xFE\0\x81\n\x80[\n=\n[s]\n\0\0=\xFF\nk=v\n\x81"s, "s", "k",
         "v"},
        {"very long line", longLine + "\n[s]\nk=v\n", "s", "k", "v"},
        {"very long value is cut", "[s]\nk=" + longLine, "s", "k", std::string(1023, 'x')},
        {"lone CR inside a line", "[s]\nk=a\rb\n", "s", "k", "a\rb"},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        WriteRaw(row.file);
        EXPECT_EQ(Get(row.section, row.key), row.expected);
        // The same from the section read once, with the file gone since.
        const ProfileSection section = ReadProfileSection(file_, row.section);
        // The file is gone before section.Get runs, so the section cannot be reading the file
        // again.
        fs::remove(file_);
        EXPECT_EQ(section.Get(row.key, "<none>", 1024), row.expected);
    }
}

// A buffer of size 4 leaves room for three bytes of text. "ab" plus a two-byte character is four
// bytes, so the result falls back to "ab" rather than splitting the character, while size 5 keeps
// all four bytes. A lead byte with nothing after it counts as one byte. A lead byte followed by a
// byte outside the trail range is kept alone.
TEST_F(ProfileFileTest, CutsOnACharacterBoundary) {
    struct Case {
        const char *name;
        std::string value;
        std::size_t size;
        std::string expected;
    };
    const Case cases[] = {
        {"fits", "abc", 4, "abc"},
        {"one byte too long", "abcd", 4, "abc"},
        {"double-byte character would be split", "ab\xB5\xD8", 4, "ab"},
        {"double-byte character fits", "ab\xB5\xD8", 5, "ab\xB5\xD8"},
        {"lone lead byte counts as one", "ab\x81", 4, "ab\x81"},
        {"lead byte before an invalid trail", "a\x81\x7F", 3, "a\x81"},
        {"buffer for the terminator only", "abc", 1, ""},
        {"no buffer", "abc", 0, ""},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        // The default is empty and the key is always present, so the size-0 and size-1 rows can
        // only produce an empty string by cutting.
        WriteRaw("[s]\nk=" + row.value + "\n");
        EXPECT_EQ(Get("s", "k", "", row.size), row.expected);
    }
}

// On a new file, sections appear in the order they were first written, each key is appended under
// its own section, and lines end in CRLF.
TEST_F(ProfileFileTest, NewFileGetsSectionAndKey) {
    WriteProfileString(file_, "s", "k", "v");
    WriteProfileString(file_, "s", "j", "w");
    WriteProfileString(file_, "t", "k", "x");
    EXPECT_EQ(ReadRaw(), "[s]\r\nk=v\r\nj=w\r\n[t]\r\nk=x\r\n");
}

// Section and key lookups ignore ASCII case, so "A"/"Y" finds "y = 2". The existing text before
// '=' is kept as it stands ("y ") and only the value is replaced, giving "y =20". A new key goes
// after the last non-blank line of its section, ahead of the blank line, and a new section goes at
// the end. Writing z=3 again leaves the bytes unchanged.
TEST_F(ProfileFileTest, WritingKeepsTheRestOfTheFile) {
    WriteRaw(
        "; records\r\n"
        "top=1\r\n"
        "[a]\r\n"
        "x=1\r\n"
        "; note\r\n"
        "y = 2\r\n"
        "\r\n"
        "[b]\r\n"
        "z=3\r\n");
    WriteProfileString(file_, "A", "Y", "20");
    WriteProfileString(file_, "a", "w", "4");
    WriteProfileString(file_, "c", "k", "v=w");
    WriteProfileString(file_, "b", "z", "3");
    EXPECT_EQ(ReadRaw(),
              "; records\r\n"
              "top=1\r\n"
              "[a]\r\n"
              "x=1\r\n"
              "; note\r\n"
              "y =20\r\n"
              "w=4\r\n"
              "\r\n"
              "[b]\r\n"
              "z=3\r\n"
              "[c]\r\n"
              "k=v=w\r\n");
    EXPECT_EQ(Get("a", "y"), "20");
    EXPECT_EQ(Get("c", "k"), "v=w");
}

// The file has LF ends and no final newline. The writer adds the missing LF after "k=v" and uses
// LF for every new line.
TEST_F(ProfileFileTest, NewLinesFollowTheFileLineEnds) {
    WriteRaw("[s]\nk=v");
    WriteProfileString(file_, "s", "j", "w");
    WriteProfileString(file_, "t", "k", "x");
    EXPECT_EQ(ReadRaw(), "[s]\nk=v\nj=w\n[t]\nk=x\n");
}

// Deleting a key with nullopt removes it from every block of its section, matching case, so K=4
// under [S] goes too and no older copy shows through. Deleting a section with a nullopt key
// removes all its blocks and their lines, including the blank line after the second block. Lines
// before the first header, such as top=0, are kept.
TEST_F(ProfileFileTest, DeletesKeysAndSections) {
    WriteRaw("top=0\n[s]\nk=1\nj=2\n[t]\nk=3\n[S]\nK=4\nm=5\n\n[u]\nk=6\n");

    WriteProfileString(file_, "s", "k", std::nullopt);
    EXPECT_EQ(ReadRaw(), "top=0\n[s]\nj=2\n[t]\nk=3\n[S]\nm=5\n\n[u]\nk=6\n")
        << "every copy of the key goes, so no older value shows through";
    EXPECT_EQ(Get("s", "k"), "<none>");

    WriteProfileString(file_, "S", std::nullopt, std::nullopt);
    EXPECT_EQ(ReadRaw(), "top=0\n[t]\nk=3\n[u]\nk=6\n");
    EXPECT_EQ(Get("s", "j"), "<none>");
    EXPECT_EQ(Get("s", "m"), "<none>");
    EXPECT_EQ(Get("t", "k"), "3");

    // After both deletions the section can be written again from scratch.
    WriteProfileString(file_, "s", "k", "again");
    EXPECT_EQ(Get("s", "k"), "again");
}

// Deleting a key or a section from a missing file must not create the file, empty or otherwise.
TEST_F(ProfileFileTest, DeletingFromAMissingFileCreatesNothing) {
    WriteProfileString(file_, "s", "k", std::nullopt);
    WriteProfileString(file_, "s", std::nullopt, std::nullopt);
    EXPECT_FALSE(fs::exists(file_));
}

// Each CR and each LF in a value becomes one space, so "\r\n" turns into two spaces and the value
// stays on a single line. The forged header therefore never becomes a real [x] section.
TEST_F(ProfileFileTest, TextsCannotForgeLines) {
    WriteProfileString(file_, "s", "k", "v\r\n[x]\r\nk=forged");
    EXPECT_EQ(Get("s", "k"), "v  [x]  k=forged");
    EXPECT_EQ(Get("x", "k"), "<none>");

    // This snapshot lets each refused write below be checked as leaving the file byte for byte
    // unchanged.
    const std::string before = ReadRaw();
    struct Case {
        const char *name;
        std::string section;
        std::string key;
    };
    // Each row is a name that would change the file's line structure: a key containing '=', a key
    // shaped like a header, or a line break in a key or section name. Such writes are refused
    // whole rather than rewritten.
    const Case refused[] = {
        {"'=' in a key", "s", "a=b"},
        {"key that reads as a header", "s", "[x]"},
        {"line break in a key", "s", "a\nb=c"},
        {"line break in a section", "s]\n[x", "k"},
    };
    for (const Case &row : refused) {
        SCOPED_TRACE(row.name);
        WriteProfileString(file_, row.section, row.key, "v");
        EXPECT_EQ(ReadRaw(), before);
    }
}

// A write to a path in a missing folder is dropped without error and does not create the folder. A
// read from that path returns the default.
TEST_F(ProfileFileTest, UnwritablePlacesLoseTheWriteQuietly) {
    const fs::path inMissingFolder = folder_ / "missing" / "info.lz";
    WriteProfileString(inMissingFolder, "s", "k", "v");
    EXPECT_FALSE(fs::exists(inMissingFolder.parent_path()));
    EXPECT_EQ(GetProfileString(inMissingFolder, "s", "k", "d", 1024), "d");

    WriteRaw("[s]\nk=v\n");
    // A path under a regular file cannot exist, so both the write and the read fall back.
    const fs::path underAFile = file_ / "info.lz";
    WriteProfileString(underAFile, "s", "k", "v");
    EXPECT_EQ(GetProfileString(underAFile, "s", "k", "d", 1024), "d");

    // A folder where the file should be: neither read nor replaced.
    const fs::path folderInTheWay = folder_ / "records";
    // The inner "keep" folder would be lost if the writer replaced the path, so its survival
    // proves the folder was left alone by both the value write and the section delete.
    fs::create_directory(folderInTheWay);
    fs::create_directory(folderInTheWay / "keep");
    WriteProfileString(folderInTheWay, "s", "k", "v");
    WriteProfileString(folderInTheWay, "s", std::nullopt, std::nullopt);
    EXPECT_TRUE(fs::is_directory(folderInTheWay / "keep"));
    EXPECT_EQ(GetProfileString(folderInTheWay, "s", "k", "d", 1024), "d");

    // After all the failed writes, only the seeded file and the folder remain, so no failed write
    // leaves a temporary file beside its target.
    std::vector<fs::path> entries = FolderEntries();
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<fs::path>{"info.lz", "records"}))
        << "no temporary file may stay behind";
}

// Mode 0640, set before the write, must still hold after the rewrite. The folder must contain only
// the one file afterwards, however the writer replaces it.
TEST_F(ProfileFileTest, ReplacingKeepsPermissionsAndLeavesNoTemporaryFile) {
    WriteRaw("[s]\nk=v\n");
    fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    WriteProfileString(file_, "s", "k", "w");
    EXPECT_EQ(fs::status(file_).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(FolderEntries(), std::vector<fs::path>{"info.lz"});
    EXPECT_EQ(Get("s", "k"), "w");
}

// Many keys at once leave the file byte for byte as the same keys written one
// at a time do, whatever the file held before.
TEST_F(ProfileFileTest, ManyKeysAtOnceEqualOneAtATime) {
    // allStored is the return value WriteProfileStrings is expected to give. It is false only in
    // the row where some names are refused.
    struct Case {
        const char *name;
        std::string before;  // the file's bytes; "<missing>" for no file
        std::string section;
        std::vector<ProfileKey> keys;
        bool allStored;
    };
    // No row spells out its expected bytes. The expectation comes from applying WriteProfileString
    // once per key to a copy of the same starting file, so each row only chooses what to cover.
    const Case cases[] = {
        {"a new file",
         "<missing>",
         "juNum:1",
         {{"count( 0 )", "2"}, {"count( 0 )( 0 )", "|a|"}},
         true},
        {"a new section after others, the last line without its end",
         "[juNum:1]\nk=v\n[x]\nk=w",
         "juNum:2",
         {{"k", "1"}, {"j", "2"}},
         true},
        {"keys kept in place, new ones after the last non-blank line, blank lines kept",
         "top=1\r\n[S]\r\na=1\r\n; note\r\n b = 2\r\n\r\n\r\n[t]\r\na=3\r\n",
         " s ",
         {{"A", "10"}, {"c", "3"}, {"B", "2"}, {"d", "4"}},
         true},
        {"a section in two places: keys of either found, new ones in the first",
         "[s]\na=1\n[t]\nx=0\n[s]\nb=2\n",
         "s",
         {{"b", "20"}, {"c", "3"}, {"a", "1"}},
         true},
        {"a key given twice keeps its first place and its last value",
         "[s]\nk=0\n",
         "s",
         {{"n", "1"}, {"k", "1"}, {"n", "2"}, {"k", "2"}, {"m", "3"}},
         true},
        {"nothing changes: no new file", "[s]\nk=v\n", "s", {{"k", "v"}, {" k ", " v "}}, true},
        {"refused names skipped, the others written, line breaks made blanks",
         "[s]\nk=v\n",
         "s",
         {{"a=b", "1"}, {"[x]", "2"}, {"j", "one\r\ntwo"}, {"a\nb", "3"}, {"l", "4"}},
         false},
        {"double-byte names fold only their ASCII letters",
         "[\xb5\xd8\xd6\xf7"
         "A]\n\x81"
         "AK=1\n",
         "\xb5\xd8\xd6\xf7"
         "a",
         {{"\x81"
           "Ak",
           "2"},
          {"\x81"
           "ak",
           "3"}},
         true},
        {"no keys: nothing created", "<missing>", "s", {}, true},
    };
    // A second file in the same folder, removed at the end so the listing can then be checked for
    // emptiness.
    const fs::path oneByOne = folder_ / "one-by-one.ini";
    // "<missing>" removes the file and writes nothing. Any other string becomes the file's exact
    // bytes, and the temporary ofstream is closed at the end of its statement, so the bytes are on
    // disk before the writers run.
    auto prepare = [](const fs::path &path, const std::string &bytes) {
        fs::remove(path);
        if (bytes != "<missing>") {
            std::ofstream(path, std::ios::binary) << bytes;
        }
    };
    // Returns nullopt for a missing file, so "no file" and "empty file" compare as different.
    auto bytesOf = [](const fs::path &path) -> std::optional<std::string> {
        if (!fs::exists(path)) {
            return std::nullopt;
        }
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        prepare(file_, row.before);
        prepare(oneByOne, row.before);
        // Keys are written in row order, so a repeated key ends up with its last value in the
        // one-at-a-time file.
        for (const ProfileKey &entry : row.keys) {
            WriteProfileString(oneByOne, row.section, entry.key, entry.value);
        }
        EXPECT_EQ(WriteProfileStrings(file_, row.section, row.keys), row.allStored);
        EXPECT_EQ(bytesOf(file_), bytesOf(oneByOne));
    }
    // The last row leaves file_ missing, so once oneByOne is removed the folder must be empty,
    // with no temporary file left by any row.
    fs::remove(oneByOne);
    EXPECT_EQ(FolderEntries(), std::vector<fs::path>{}) << "no temporary file may stay behind";
}

// A false return covers three cases: a missing parent folder (which must not be created), a folder
// standing at the path, and a refused section name. The refused section writes nothing, so file_
// does not exist until the final call succeeds.
TEST_F(ProfileFileTest, ManyKeysAtOnceTellWhetherTheyWereStored) {
    const ProfileKey keys[] = {{"k", "v"}};
    EXPECT_FALSE(WriteProfileStrings(folder_ / "missing" / "info.lz", "s", keys));
    EXPECT_FALSE(fs::exists(folder_ / "missing"));
    EXPECT_FALSE(WriteProfileStrings(folder_, "s", keys)) << "a folder in the way";
    EXPECT_FALSE(WriteProfileStrings(file_, "s]\n[x", keys));
    EXPECT_FALSE(fs::exists(file_));
    EXPECT_TRUE(WriteProfileStrings(file_, "s", keys));
    EXPECT_EQ(Get("s", "k"), "v");
}

// The write goes through the link: file_ is still a symbolic link afterwards, and the new value is
// found in the target file.
TEST_F(ProfileFileTest, WritesThroughASymbolicLink) {
    const fs::path target = folder_ / "real.ini";
    {
        std::ofstream out(target, std::ios::binary);
        out << "[s]\nk=v\n";
    }
    fs::create_symlink(target, file_);
    WriteProfileString(file_, "s", "k", "w");
    EXPECT_TRUE(fs::is_symlink(file_));
    EXPECT_EQ(GetProfileString(target, "s", "k", "", 1024), "w");
}

}  // namespace
}  // namespace tw::platform
