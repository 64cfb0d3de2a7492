// classIniFile on a records file in a temporary folder: UTF-8 in the program,
// GBK on disk.
#include "records/ini_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace tw::records {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        // The folder name joins the process id and a random number, so test processes running side
        // by side each get their own folder and never share a records file.
        folder_ = fs::temp_directory_path() /
                  ("tw-ini-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
        fs::create_directories(folder_);
        // Each test starts with the file name already set, so every call on ini_ reads and writes
        // info.lz inside this test's folder.
        ini_.INIFileName(JoinFolderAndFile(folder_.string(), "info.lz"));
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // Writes the given bytes straight to disk, skipping the codec, so a test can lay down exact
    // GBK or malformed content.
    void WriteRaw(const std::string &bytes) const {
        std::ofstream out(ini_.INIFileName(), std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    std::string ReadRaw() const {
        std::ifstream in(ini_.INIFileName(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path folder_;
    platform::GbkCodec gbk_;
    // gbk_ is declared above ini_, so it is already constructed when ini_ is built with it.
    classIniFile ini_{gbk_};
};

TEST_F(IniFileTest, MissingFileSectionOrKeyReadsEmpty) {
    EXPECT_EQ(ini_.GetIniKey("juNum:1", "count( 0 )"), "");
    // A read on a file that does not exist must not create it.
    EXPECT_FALSE(fs::exists(ini_.INIFileName()));

    ini_.WriteIniKey("juNum:1", "count( 0 )", "3");
    EXPECT_EQ(ini_.GetIniKey("juNum:2", "count( 0 )"), "");
    EXPECT_EQ(ini_.GetIniKey("juNum:1", "count( 1 )"), "");
    EXPECT_EQ(ini_.GetIniKey("juNum:1", "count( 0 )"), "3");
}

TEST_F(IniFileTest, WritesOverwritesAndDeletes) {
    ini_.WriteIniKey("juNum:1", "count( 0 )", "2");
    ini_.WriteIniKey("juNum:1", "count( 0 )( 0 )", "first");
    ini_.WriteIniKey("juNum:2", "count( 0 )", "5");

    // Section and key names match whatever their case, so this write replaces the value of
    // "juNum:1" / "count( 0 )" instead of adding a second key.
    ini_.WriteIniKey("JUNUM:1", "COUNT( 0 )", "1");
    EXPECT_EQ(ini_.GetIniKey("junum:1", "Count( 0 )"), "1");

    ini_.DelIniKey("juNum:1", "count( 0 )");
    EXPECT_EQ(ini_.GetIniKey("juNum:1", "count( 0 )"), "");
    EXPECT_EQ(ini_.GetIniKey("juNum:1", "count( 0 )( 0 )"), "first");

    ini_.DelIniSec("juNum:1");
    EXPECT_EQ(ini_.GetIniKey("juNum:1", "count( 0 )( 0 )"), "");
    EXPECT_EQ(ini_.GetIniKey("juNum:2", "count( 0 )"), "5");
    // After the section is deleted, the file holds only the other section, with CRLF line ends.
    EXPECT_EQ(ReadRaw(), "[juNum:2]\r\ncount( 0 )=5\r\n");
}

TEST_F(IniFileTest, ValuesComeBackWithoutSurroundingSpaces) {
    ini_.WriteIniKey("s", "padded", "   12  ");
    ini_.WriteIniKey("s", "blank", "   ");
    ini_.WriteIniKey("s", "inner", "a   b");
    EXPECT_EQ(ini_.GetIniKey("s", "padded"), "12");
    EXPECT_EQ(ini_.GetIniKey("s", "blank"), "");
    EXPECT_EQ(ini_.GetIniKey("s", "inner"), "a   b");
}

TEST_F(IniFileTest, ChineseTextIsGbkOnDisk) {
    ini_.WriteIniKey("第1局", "count( 0 )( 0 )", "地主 赢了");
    EXPECT_EQ(ReadRaw(),
              "[\xB5\xDA"
              "1\xBE\xD6]\r\n"
              "count( 0 )( 0 )=\xB5\xD8\xD6\xF7 \xD3\xAE\xC1\xCB\r\n");
    EXPECT_EQ(ini_.GetIniKey("第1局", "count( 0 )( 0 )"), "地主 赢了");

    WriteRaw("[s]\r\nname=\xC5\xC6\xD3\xD1\r\n");
    EXPECT_EQ(ini_.GetIniKey("s", "name"), "牌友");
}

// Values are kept to at most 1023 bytes of GBK, cut before a two-byte character that would not fit
// whole. For example, 1022 'a' plus 地 makes 1024 bytes, and 地 would span bytes 1023 and 1024, so
// only the 1022 'a' remain. Likewise, 511 copies of 地 (1022 bytes) plus 主 keeps only the 511.
TEST_F(IniFileTest, LongValuesAreCutOnAWholeCharacter) {
    struct Case {
        const char *name;
        std::string value;
        std::string expected;
    };
    const std::string di = "地";  // two bytes in GBK
    std::string manyDi;
    for (int i = 0; i < 511; ++i) {
        manyDi += di;
    }
    const Case cases[] = {
        {"1023 bytes fit", std::string(1023, 'a'), std::string(1023, 'a')},
        {"1024 bytes lose one", std::string(1024, 'a'), std::string(1023, 'a')},
        {"last character would be split", std::string(1022, 'a') + di, std::string(1022, 'a')},
        {"last character fits", std::string(1021, 'a') + di + "b", std::string(1021, 'a') + di},
        {"all double-byte", manyDi + "主", manyDi},
        {"spaces before the cut are trimmed", std::string(1020, 'a') + "   xyz",
         std::string(1020, 'a')},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        ini_.WriteIniKey("s", "k", row.value);
        EXPECT_EQ(ini_.GetIniKey("s", "k"), row.expected);
    }
}

TEST_F(IniFileTest, HostileFileReadsSafely) {
    // The s suffix makes a std::string that keeps the embedded NUL bytes. The unclosed "[t" opens
    // no section, so k=v is still read under [s].
    WriteRaw("\xFF\0junk\n=\n[s]\r\nnul= a\0b \r\nbad=\xFFx\x81\r\n[t\nk=v"s);
    EXPECT_EQ(ini_.GetIniKey("s", "nul"), "ab");
    EXPECT_EQ(ini_.GetIniKey("s", "bad"), "?x?") << "bytes that are no GBK text";
    EXPECT_EQ(ini_.GetIniKey("s", "k"), "v");

    // Writing into the malformed file leaves the other keys readable as before.
    ini_.WriteIniKey("s", "k", "w");
    EXPECT_EQ(ini_.GetIniKey("s", "k"), "w");
    EXPECT_EQ(ini_.GetIniKey("s", "nul"), "ab");
}

// A section read once gives each key as GetIniKey does, whatever happens to
// the file afterwards.
TEST_F(IniFileTest, ASectionIsReadOnceForAllItsKeys) {
    const std::string di = "地";  // two bytes in GBK
    // The s suffix keeps the NUL inside "a\0b".
    WriteRaw("[s]\r\nnul= a\0b \r\nbad=\xFFx\x81\r\n[t]\r\nk=other\r\n"s);
    ini_.WriteIniKey("s", "long", std::string(1022, 'a') + di);
    ini_.WriteIniKey("s", "chinese", "  地主 赢了 ");
    // The write to "S" lands in section "s" because names ignore case. The key is later found as
    // "PADDED".
    ini_.WriteIniKey("S", "Padded", "   12  ");
    const IniSection section = ini_.GetIniSection("s");
    // The file is removed after the snapshot, so every expected value below can only come from the
    // section already read.
    fs::remove(ini_.INIFileName());

    struct Case {
        const char *key;
        std::string expected;
    };
    const Case cases[] = {
        {"nul", "ab"},
        {"bad", "?x?"},
        {"long", std::string(1022, 'a')},
        {"chinese", "地主 赢了"},
        {"PADDED", "12"},
        {"k", ""},  // another section's
        {"missing", ""},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(section.GetIniKey(row.key), row.expected);
    }
    // A fresh read after removal finds nothing, which shows the earlier values came from the
    // snapshot.
    EXPECT_EQ(ini_.GetIniSection("s").GetIniKey("nul"), "") << "the file is gone";
}

TEST(JoinFolderAndFileTest, PutsExactlyOneSeparatorBetween) {
    struct Case {
        const char *folder;
        const char *fileName;
        const char *expected;
    };
    // Surplus separators on either side collapse to one. An empty folder gives the bare file name,
    // and an empty file name leaves the folder with a trailing separator.
    const Case cases[] = {
        {"/opt/tarnwick", "info.lz", "/opt/tarnwick/info.lz"},
        {"/opt/tarnwick///", "//info.lz", "/opt/tarnwick/info.lz"},
        {"state/", "/info.lz", "state/info.lz"},
        {"/", "info.lz", "/info.lz"},
        {"", "/info.lz", "info.lz"},
        {"/opt/tarnwick", "", "/opt/tarnwick/"},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(std::string(row.folder) + " + " + row.fileName);
        EXPECT_EQ(JoinFolderAndFile(row.folder, row.fileName), row.expected);
    }
}

}  // namespace
}  // namespace tw::records
