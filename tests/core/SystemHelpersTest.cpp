/*
 * Checks the core helpers against scratch folders from TempDir and variables set through
 * ScopedEnv. The helpers covered are file lookup with program extensions, forced deletion and
 * expansion of variables in three syntaxes. Also covered are the home, data and resource folders,
 * reading an ini store, endpoint overrides and the instance marker. Braced scopes keep each
 * ScopedEnv setting to the checks inside them, so a test can compare a value before and after a
 * variable changes.
 */
#include "core/SystemHelpers.h"
#include "core/InstanceMarker.h"
#include "model/AppPaths.h"
#include "model/Endpoints.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestEnv.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace tarvo;
using test::ScopedEnv;
using test::TempDir;

namespace {

// Extensions are tried only for a name without one. "setup" finds setup.bat and "tool" finds
// tool.dll, but "setup.txt" already has an extension, so setup.txt.bat is never tried. A folder
// counts as existing; the empty path does not.
TEST(FileExistsEx, TriesProgramExtensionsOnlyWithoutAnExtension) {
  TempDir dir;
  dir.write("setup.bat", "");
  dir.write("setup.txt.bat", "");
  dir.write("tool.dll", "");
  const std::pair<std::string, bool> cases[] = {
      {dir.file("setup"), true},
      {dir.file("setup.bat"), true},
      {dir.file("setup.txt"), false},
      {dir.file("tool"), true},
      {dir.file("nothing"), false},
      {dir.path().string(), true},
      {"", false},
  };
  for (const auto &[path, exists] : cases)
    EXPECT_EQ(app::FileExistsEx(path), exists) << path;
}

TEST(ForceDeleteFile, RemovesReadOnlyFilesAndReportsFailure) {
  TempDir dir;
  const std::string file = dir.write("locked.mp4", "x");
  ::chmod(file.c_str(), 0400);
  EXPECT_TRUE(app::ForceDeleteFile(file));
  EXPECT_FALSE(fs::exists(file));
  // A second delete of the now missing file reports false, and so does a delete aimed at a folder.
  EXPECT_FALSE(app::ForceDeleteFile(file));
  EXPECT_FALSE(app::ForceDeleteFile(dir.path().string()));
}

// Three forms are expanded: $NAME, ${NAME} and %NAME%. Unknown names, a lone % or $, empty braces
// and an unclosed brace are all copied unchanged, and backslashes after a name are kept as they
// are.
TEST(ExpandEnv, ExpandsKnownNamesAndKeepsTheRest) {
  ScopedEnv value("TARVO_TEST_DIR", "/srv/v");
  // std::nullopt removes the variable, so its reference must survive expansion untouched.
  ScopedEnv absent("TARVO_TEST_ABSENT", std::nullopt);
  const std::pair<const char *, const char *> cases[] = {
      {"$TARVO_TEST_DIR/out", "/srv/v/out"},
      {"${TARVO_TEST_DIR}x", "/srv/vx"},
      {"%TARVO_TEST_DIR%\\videos", "/srv/v\\videos"},
      {"$TARVO_TEST_ABSENT/a", "$TARVO_TEST_ABSENT/a"},
      {"100% sure", "100% sure"},
      {"cost $", "cost $"},
      {"${} %% ${TARVO_TEST_DIR", "${} %% ${TARVO_TEST_DIR"},
      {"", ""},
  };
  for (const auto &[text, expanded] : cases)
    EXPECT_EQ(app::ExpandEnv(text), expanded) << text;
}

// The separator appended is '/', and an empty path stays empty rather than becoming '/'.
TEST(AddBackslash, AppendsTheSeparatorOnce) {
  EXPECT_EQ(app::AddBackslash(""), "");
  EXPECT_EQ(app::AddBackslash("/a"), "/a/");
  EXPECT_EQ(app::AddBackslash("/a/"), "/a/");
}

// A non-empty HOME wins and gets a trailing separator; an empty or unset HOME falls back to the
// passwd entry of the current user id.
TEST(HomeDir, HomeVariableElseTheAccountsFolder) {
  {
    ScopedEnv env("HOME", "/home/someone");
    EXPECT_EQ(app::HomeDir(), "/home/someone/");
  }
  const passwd *account = ::getpwuid(::getuid());
  ASSERT_NE(account, nullptr);
  const std::string accountHome = app::AddBackslash(account->pw_dir);
  for (const std::optional<std::string> &unusable :
       {std::optional<std::string>(""), std::optional<std::string>()}) {
    ScopedEnv env("HOME", unusable);
    EXPECT_EQ(app::HomeDir(), accountHome);
  }
}

// The result pairs the text with whether the section was found. A missing key gives opened true
// and empty text; a missing section or missing file gives opened false.
TEST(ReadRegString, ReadsTheStoreAndTellsWhetherItOpened) {
  TempDir dir;
  const std::string store = dir.write("endpoints.ini", "[QVX]\nhelpurl=https://help.example/\n");
  auto value = app::ReadRegString(store, "QVX", "helpurl");
  EXPECT_EQ(value.text, "https://help.example/");
  EXPECT_TRUE(value.opened);
  value = app::ReadRegString(store, "QVX", "website");
  EXPECT_EQ(value.text, "");
  EXPECT_TRUE(value.opened);
  EXPECT_FALSE(app::ReadRegString(store, "Other", "helpurl").opened);
  EXPECT_FALSE(app::ReadRegString(dir.file("none.ini"), "QVX", "helpurl").opened);
}

// The built-in values are read first, with XDG_CONFIG_DIRS pointing at an empty folder. Then the
// first listed folder holding the ini overrides them, while an empty value such as "download="
// keeps the built-in value.
TEST(Endpoints, OverridesFromTheFirstConfigFolderWin) {
  TempDir empty;
  std::string builtInWebsite, builtInDownload;
  {
    ScopedEnv dirs("XDG_CONFIG_DIRS", empty.path().string());
    builtInWebsite = app::Endpoint("website");
    builtInDownload = app::Endpoint("download");
  }
  // Without this, the check that download keeps its built-in value could pass by comparing two
  // empty strings.
  ASSERT_FALSE(builtInDownload.empty());
  TempDir dir;
  dir.write("Tarvo Video Converter/endpoints.ini", "[QVX]\nwebsite=www.other.example\ndownload=\n");
  ScopedEnv dirs("XDG_CONFIG_DIRS", dir.path().string() + ":/etc/xdg");
  EXPECT_EQ(app::EndpointsFile(), dir.file("Tarvo Video Converter/endpoints.ini"));
  EXPECT_EQ(app::Endpoint("website"), "www.other.example");
  // Proves the override really changed something rather than matching the built-in value.
  EXPECT_NE(builtInWebsite, "www.other.example");
  EXPECT_EQ(app::Endpoint("download"), builtInDownload);
}

// exe plays the executable's folder and config plays XDG_CONFIG_HOME; exeDir carries the trailing
// '/' that the expected results also carry.
class DataFolderTest : public ::testing::Test {
protected:
  TempDir exe;
  TempDir config;
  std::string exeDir = exe.path().string() + "/";
};

TEST_F(DataFolderTest, ConfigBesideTheExecutableMeansPortableUse) {
  ScopedEnv env("XDG_CONFIG_HOME", config.path().string());
  // The capitalised Config.INI beside the executable selects portable use. The config name differs
  // by mode: "Config.INI" here, "config.ini" in the user folder.
  exe.write("Config.INI", "[General]\n");
  EXPECT_EQ(app::ResolveDataFolder(exeDir), exeDir);
  EXPECT_EQ(app::ConfigFilePath(exeDir), exeDir + "Config.INI");
}

TEST_F(DataFolderTest, OtherwiseTheUserFolderIsCreated) {
  ScopedEnv env("XDG_CONFIG_HOME", config.path().string());
  const std::string expected = config.file("Tarvo Video Converter") + "/";
  EXPECT_EQ(app::ResolveDataFolder(exeDir), expected);
  EXPECT_TRUE(fs::is_directory(expected));
  EXPECT_EQ(app::ConfigFilePath(expected), expected + "config.ini");
}

TEST_F(DataFolderTest, UncreatableUserFolderFallsBackToTheApplicationFolder) {
  // A regular file stands where the config home should be, so the per-user subfolder cannot be
  // created beneath it.
  const std::string blocker = config.write("not-a-folder", "x");
  ScopedEnv env("XDG_CONFIG_HOME", blocker);
  EXPECT_EQ(app::ResolveDataFolder(exeDir), exeDir);
}

// Data files beside the executable win, so that an unpacked application folder keeps working even
// when it sits in a bin/ of its own; an installed tree finds share/tarvo/ from bin/.
TEST(ResourceDir, BesideTheExecutableElseTheInstalledDataFolder) {
  // Four layouts. relocatable/ has Languages beside it. usr/bin/ has none, so ../share/tarvo/ is
  // used. both/bin/ has both, and the folder beside the executable wins. bare/bin/ has neither and
  // falls back to the executable's folder.
  TempDir root;
  root.write("relocatable/Languages/English.ini", "");
  root.write("usr/share/tarvo/Languages/English.ini", "");
  fs::create_directories(root.file("usr/bin"));
  root.write("both/share/tarvo/Languages/English.ini", "");
  root.write("both/bin/Languages/English.ini", "");
  fs::create_directories(root.file("bare/bin"));
  struct Case {
    const char *exeDir, *expected;
  } cases[] = {
      {"relocatable/", "relocatable/"},
      {"usr/bin/", "usr/share/tarvo/"},
      {"both/bin/", "both/bin/"},
      {"bare/bin/", "bare/bin/"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(app::ResourceDir(root.file(c.exeDir)), root.file(c.expected)) << c.exeDir;
}

// isHeld is a static check on the folder, true only between the marker's construction and its
// destruction.
TEST(InstanceMarker, IsHeldWhileTheMarkerLives) {
  TempDir dir;
  EXPECT_FALSE(app::InstanceMarker::isHeld(dir.path().string()));
  {
    app::InstanceMarker marker(dir.path().string());
    EXPECT_TRUE(marker.held());
    EXPECT_TRUE(app::InstanceMarker::isHeld(dir.path().string()));
  }
  EXPECT_FALSE(app::InstanceMarker::isHeld(dir.path().string()));
}

} // namespace
