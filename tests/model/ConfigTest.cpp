/*
 * Checks how the settings file is read and written. ReadConfig fills a Settings from an INI file
 * and falls back to defaults when the file is missing, damaged or oversized. WriteConfig writes
 * the six General keys, and IsFirstRun is true before a file exists and false after one is
 * written. The fixture points HOME and XDG_CONFIG_HOME into a fresh temporary directory, so the
 * default output folder and the user-dirs lookup stay inside it. The tests compare the exact bytes
 * written, the encoding kept on a rewrite, and the parsing rules for numbers and booleans.
 */
#include "model/Config.h"
#include "core/IniFile.h"
#include "core/TextFile.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestEnv.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace tarvo;
using test::ScopedEnv;
using test::TempDir;

namespace {

// Members are built in declaration order, so home must come first: both environment guards and
// configFile use its path.
class ConfigTest : public ::testing::Test {
protected:
  TempDir home;
  // With both variables inside the temporary home, DefaultOutputFolder looks for Videos and for
  // config/user-dirs.dirs there.
  ScopedEnv homeEnv{"HOME", home.path().string()};
  ScopedEnv configEnv{"XDG_CONFIG_HOME", home.file("config")};
  // Only a path: the fixture never creates this file, and the first test relies on it being
  // absent.
  std::string configFile = home.file("config.ini");

  // Produces UTF-16LE bytes with a byte order mark, for seeding files in the encoding that
  // WriteConfig must keep.
  std::string utf16(const std::string &text) {
    return app::encodeText(text, app::TextEncoding::Utf16LeBom);
  }
};

TEST_F(ConfigTest, MissingFileGivesDefaultsAndFirstRun) {
  const app::Settings s = app::ReadConfig(configFile);
  EXPECT_EQ(s.Lang, "English");
  EXPECT_TRUE(s.OverWrite);
  EXPECT_TRUE(s.Getnews);
  EXPECT_TRUE(s.CheckNewVersion);
  EXPECT_EQ(s.Msgid, 0);
  EXPECT_EQ(s.OutPath, home.file("Videos") + "/");
  EXPECT_TRUE(fs::is_directory(home.file("Videos")));
  EXPECT_TRUE(app::IsFirstRun(configFile));
}

TEST_F(ConfigTest, DefaultOutputFolderFollowsUserDirs) {
  // The $HOME inside the value is replaced by the HOME variable, so the expected folder is Filme
  // under the temporary home, with a trailing slash added.
  home.write("config/user-dirs.dirs", "XDG_VIDEOS_DIR=\"$HOME/Filme\"\n");
  EXPECT_EQ(app::DefaultOutputFolder(), home.file("Filme") + "/");
  EXPECT_TRUE(fs::is_directory(home.file("Filme")));
}

TEST_F(ConfigTest, NumbersAndBooleansAreReadByTheirRules) {
  struct Case {
    const char *text;
    int32_t msgid;
    bool overWrite;
  };
  // The same text feeds an integer key and a boolean key. Hex with 0x or 0X is accepted ("0x1F"
  // gives 31) and surrounding spaces are trimmed. Empty, non-numeric, half-numeric ("12abc"), bare
  // "0x" and out-of-int32 values all give 0. The boolean is false only for "0"; any other number
  // is true, and text that does not parse keeps the default of true.
  const Case cases[] = {
      {"1", 1, true},     {"0", 0, false},    {"7", 7, true},     {"-3", -3, true},
      {"0x1F", 31, true}, {"0X10", 16, true}, {" 12 ", 12, true}, {"abc", 0, true},
      {"12abc", 0, true}, {"", 0, true},      {"0x", 0, true},    {"99999999999", 0, true},
  };
  for (const Case &c : cases) {
    // A fresh directory for each case, so one case's file never affects the next.
    TempDir dir;
    const std::string file = dir.write("config.ini", std::string("[General]\nMsgid=") + c.text +
                                                         "\nOverWrite=" + c.text + "\n");
    const app::Settings s = app::ReadConfig(file);
    EXPECT_EQ(s.Msgid, c.msgid) << "value \"" << c.text << "\"";
    EXPECT_EQ(s.OverWrite, c.overWrite) << "value \"" << c.text << "\"";
  }
}

TEST_F(ConfigTest, WritesTheSixKeysInOrderAsEightBitText) {
  app::Settings s;
  s.Lang = "German";
  s.OverWrite = false;
  s.OutPath = "/data/out/";
  s.Getnews = true;
  s.Msgid = 13;
  s.CheckNewVersion = false;
  // No file exists yet, so the file is written as plain 8-bit text: CRLF line ends, booleans as 0
  // or 1, and the keys in a fixed order.
  ASSERT_TRUE(app::WriteConfig(configFile, s));
  EXPECT_EQ(test::readFile(configFile),
            "[General]\r\nLang=German\r\nOverWrite=0\r\nOutPath=/data/out/\r\nGetnews=1\r\n"
            "Msgid=13\r\nCheckNewVersion=0\r\n");
  EXPECT_FALSE(app::IsFirstRun(configFile));
  const app::Settings back = app::ReadConfig(configFile);
  EXPECT_EQ(back.Lang, "German");
  EXPECT_FALSE(back.OverWrite);
  EXPECT_EQ(back.OutPath, "/data/out/");
  EXPECT_EQ(back.Msgid, 13);
  EXPECT_FALSE(back.CheckNewVersion);
}

TEST_F(ConfigTest, Utf16FileStaysUtf16AndKeepsItsOtherContent) {
  // The seeded file holds a key WriteConfig does not manage (Extra) and a second section, both of
  // which must survive the rewrite.
  home.write("config.ini", utf16("[General]\r\nMsgid=4\r\nLang=Français\r\nExtra=keep\r\n"
                                 "[Window]\r\nLeft=10\r\n"));
  app::Settings s = app::ReadConfig(configFile);
  EXPECT_EQ(s.Lang, "Français");
  EXPECT_EQ(s.Msgid, 4);
  s.Lang = "Español";
  ASSERT_TRUE(app::WriteConfig(configFile, s));

  const std::string bytes = test::readFile(configFile);
  // FF FE is the UTF-16LE byte order mark, so the file kept its encoding.
  ASSERT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  const app::IniFile ini = app::IniFile::parse(app::decodeText(bytes).text);
  // The lookup succeeds with differently cased section and key names, so IniFile matches names
  // without regard to case.
  EXPECT_EQ(ini.readString("general", "LANG", ""), "Español");
  EXPECT_EQ(ini.readString("General", "Extra", ""), "keep");
  EXPECT_EQ(ini.readString("Window", "Left", ""), "10");
  const auto keys = ini.keys("General");
  // This takes the last six General keys and assumes there are at least six. They must be the
  // managed keys in write order, even though Lang and Msgid already existed earlier in the
  // section.
  const std::vector<std::string> tail(keys.end() - 6, keys.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"Lang", "OverWrite", "OutPath", "Getnews", "Msgid",
                                            "CheckNewVersion"}));
}

TEST_F(ConfigTest, Utf8WithByteOrderMarkIsRead) {
  // EF BB BF is the UTF-8 byte order mark; it must be skipped before the section header is parsed.
  home.write("config.ini", "\xEF\xBB\xBF[General]\nLang=Español\n");
  EXPECT_EQ(app::ReadConfig(configFile).Lang, "Español");
}

TEST_F(ConfigTest, DamagedFilesGiveDefaults) {
  std::string binary;
  for (int i = 0; i < 4096; ++i)
    binary += static_cast<char>((i * 7919) & 0xFF);
  // The file is cut to 31 bytes: the 2-byte mark plus 29 bytes, which leaves half a UTF-16 code
  // unit at the end.
  const std::string utf16Cut = utf16("[General]\r\nLang=German\r\nMsgid=5").substr(0, 31);
  // A file over 20 MiB that begins with a valid section is refused as a whole rather than read in
  // part.
  const std::string huge = "[General]\nLang=German\n" + std::string(20 * 1024 * 1024, 'x');
  // The last input is a byte order mark followed by one lone byte. All four inputs must give the
  // defaults.
  for (const std::string &bytes : {binary, utf16Cut, huge, std::string("\xFF\xFE\x00", 3)}) {
    home.write("config.ini", bytes);
    const app::Settings s = app::ReadConfig(configFile);
    EXPECT_EQ(s.Lang, "English");
    EXPECT_EQ(s.Msgid, 0);
    EXPECT_TRUE(s.OverWrite);
  }
  // A file that could not be read is replaced by a sound one.
  ASSERT_TRUE(app::WriteConfig(configFile, app::Settings{}));
  EXPECT_EQ(app::ReadConfig(configFile).Lang, "English");
  EXPECT_FALSE(app::IsFirstRun(configFile));
}

TEST_F(ConfigTest, EmptyOutPathFallsBackToTheDefaultFolder) {
  home.write("config.ini", "[General]\nOutPath=\n");
  // An empty value counts as unset, so OutPath becomes the default Videos folder with its trailing
  // slash.
  EXPECT_EQ(app::ReadConfig(configFile).OutPath, home.file("Videos") + "/");
}

} // namespace
