/*
 * Checks that GetFileVersion reads a four-part version stored in an executable's .tarvo_version
 * section, and gives all zeros for any file it cannot read one from. Also checks how VersionText
 * prints a version.
 */
#include "core/FileVersion.h"
#include "model/AppPaths.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using namespace tarvo;
using test::TempDir;

namespace {

const std::string kTarvo = std::string(TARVO_APP_DIR) + "/tarvo";

// Parts missing from the dotted project version stay 0.
app::FileVersion projectVersion() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  std::sscanf(TARVO_PROJECT_VERSION, "%u.%u.%u.%u", &a, &b, &c, &d);
  return {uint16_t(a), uint16_t(b), uint16_t(c), uint16_t(d)};
}

TEST(VersionText, JoinsMinorAndRelease) {
  // Minor and release are written together with no dot between them, so 1,4,1,46 gives 1.41.46.
  EXPECT_EQ(app::VersionText({1, 4, 1, 46}), "1.41.46");
  EXPECT_EQ(app::VersionText({2, 0, 10, 5}), "2.010.5");
  EXPECT_EQ(app::VersionText({0, 0, 0, 0}), "0.00.0");
}

TEST(GetFileVersion, ReadsTheVersionStoredInTheExecutable) {
  EXPECT_EQ(app::GetFileVersion(kTarvo), projectVersion());
}

TEST(GetFileVersion, ReadsAnEmbeddedVersionThatWasReplaced) {
  TempDir dir;
  // 1.4.1.46 as four little-endian 16-bit parts.
  dir.write("stamp", std::string("\x01\x00\x04\x00\x01\x00\x2E\x00", 8));
  const std::string copy = dir.file("tarvo");
  // objcopy writes a copy whose version section holds the stamp bytes.
  const auto result = test::runProcess(
      {"objcopy", "--update-section", ".tarvo_version=" + dir.file("stamp"), kTarvo, copy});
  ASSERT_EQ(result.exitCode, 0) << result.output;
  const app::FileVersion version = app::GetFileVersion(copy);
  EXPECT_EQ(version, (app::FileVersion{1, 4, 1, 46}));
  EXPECT_EQ(app::VersionText(version), "1.41.46");
}

TEST(GetFileVersion, FilesWithoutAVersionGiveZeros) {
  TempDir dir;
  const std::string tarvo = test::readFile(kTarvo);
  std::string badHeaders = tarvo;
  // Eight bytes near the start are overwritten, giving a copy with damaged header fields.
  badHeaders.replace(0x28, 8, std::string("\xF0\xFF\xFF\xFF\xFF\xFF\xFF\x7F", 8));
  const std::string files[] = {
      app::ExePath(), // this test program carries no version section
      dir.write("text.txt", "not a program"),
      dir.write("empty", ""),
      dir.write("head", tarvo.substr(0, 64)),
      dir.write("half", tarvo.substr(0, tarvo.size() / 2)),
      dir.write("bad-headers", badHeaders),
      dir.file("missing"),
  };
  // Missing, empty, short, damaged and non-program files each give a zero version.
  for (const std::string &file : files)
    EXPECT_EQ(app::GetFileVersion(file), app::FileVersion{}) << file;
}

} // namespace
