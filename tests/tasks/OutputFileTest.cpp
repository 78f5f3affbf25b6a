/*
 * Checks the helpers that let a converted file appear under its name only once it is complete. A
 * hidden partial name is made beside the output and cut to fit the folder's name limit, and the
 * partial is then claimed under the output name. ReachesSource and TSourceGuard tell whether a
 * candidate output is the source itself or a link to it, so a conversion does not write onto what
 * it reads.
 */
#include "tasks/OutputFile.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace tarvo {
namespace {

using test::readFile;
using test::TempDir;
namespace fs = std::filesystem;

TEST(OutputFile, PartialNamesAreHiddenBesideTheOutputAndNeverRepeat) {
  // Two calls for the same output must differ, so two writers aiming at one name never share a
  // partial file.
  const std::string a = PartialOutputName("/out/clip_(new).mp4");
  const std::string b = PartialOutputName("/out/clip_(new).mp4");
  EXPECT_NE(a, b);
  for (const std::string &name : {a, b}) {
    // The partial is a dot plus the output's stem and ".part-", in the output's own folder, with
    // the output's extension kept last.
    EXPECT_EQ(name.rfind("/out/.clip_(new).part-", 0), 0u) << name;
    EXPECT_EQ(fs::path(name).extension(), ".mp4") << name;
  }
  EXPECT_EQ(fs::path(PartialOutputName("/o/a.b_(new_2).webm")).extension(), ".webm");
}

TEST(OutputFile, PartialNameOfALongOutputStillFitsTheFolder) {
  TempDir dir;
  // 240 bytes plus "_(new).mp4" make 250; the leading dot and ".part-" tag would push the partial
  // past the folder's limit unless PartialOutputName shortens it.
  const std::string output = dir.file(std::string(240, 'x') + "_(new).mp4");
  const std::string partial = PartialOutputName(output);
  EXPECT_LE(fs::path(partial).filename().string().size(), MaxNameBytes(dir.path().string()));
  std::ofstream(partial) << "written";
  EXPECT_EQ(readFile(partial), "written");
}

TEST(OutputFile, FitNameCutsWholeCharactersOnly) {
  struct Case {
    std::string name;
    std::size_t suffix, max;
    std::string expected;
  } cases[] = {
      {"short", 4, 255, "short"},
      {"abcdefgh", 4, 10, "abcdef"},
      {"ab\xC3\xA9"
       "cd",
       2, 5, "ab"}, // é would be cut in half
      {"ab\xC3\xA9"
       "cd",
       2, 6, "ab\xC3\xA9"},                               // é fits whole
      {"\xE6\x97\xA5\xE6\x9C\xAC", 1, 6, "\xE6\x97\xA5"}, // two three-byte characters
      {"abc", 20, 10, ""},
  };
  // FitName keeps the longest prefix whose bytes plus the suffix fit max, ending on a character
  // boundary: "abcdefgh" with suffix 4 and max 10 keeps 6 bytes, and a suffix of 20 over a max of
  // 10 leaves nothing.
  for (const Case &c : cases)
    EXPECT_EQ(FitName(c.name, c.suffix, c.max), c.expected) << c.name << " " << c.max;
}

TEST(OutputFile, LinksAndTheFileItselfReachTheSource) {
  TempDir dir;
  std::string source = dir.write("clip.mp4", "source");
  fs::create_symlink(source, dir.file("soft_(new).mp4"));
  fs::create_hard_link(source, dir.file("hard_(new).mp4"));
  fs::create_symlink(dir.file("gone"), dir.file("dangling_(new).mp4"));
  dir.write("other_(new).mp4", "other");
  EXPECT_TRUE(ReachesSource(source, source));
  EXPECT_TRUE(ReachesSource(dir.file("soft_(new).mp4"), source));
  EXPECT_TRUE(ReachesSource(dir.file("hard_(new).mp4"), source));
  EXPECT_TRUE(ReachesSource(dir.file("./clip.mp4"), source));
  EXPECT_FALSE(ReachesSource(dir.file("dangling_(new).mp4"), source));
  EXPECT_FALSE(ReachesSource(dir.file("other_(new).mp4"), source));
  EXPECT_FALSE(ReachesSource(dir.file("missing_(new).mp4"), source));

  TSourceGuard guard;
  guard.Add(source);
  // A path that does not exist is accepted by Add and simply matches nothing.
  guard.Add(dir.file("missing.mp4"));
  EXPECT_TRUE(guard.Reaches(dir.file("hard_(new).mp4")));
  EXPECT_FALSE(guard.Reaches(dir.file("other_(new).mp4")));
}

TEST(OutputFile, ClaimReplacesOnlyWhenAskedAndNeverLosesTheFinishedFile) {
  TempDir dir;
  const std::string output = dir.write("clip_(new).mp4", "earlier file");
  const std::string partial = dir.write(".clip_(new).part-1.mp4", "new");
  std::string error;
  // Without replace, an existing output is left alone and reported Taken; the partial stays so the
  // caller can claim the next free name with it.
  EXPECT_EQ(ClaimOutput(partial, output, false, error), TClaim::Taken);
  EXPECT_EQ(readFile(output), "earlier file");
  EXPECT_EQ(readFile(partial), "new") << "kept for the next name";

  // A free name is claimed by moving the partial there.
  EXPECT_EQ(ClaimOutput(partial, dir.file("clip_(new_1).mp4"), false, error), TClaim::Claimed);
  EXPECT_EQ(readFile(dir.file("clip_(new_1).mp4")), "new");
  EXPECT_FALSE(fs::exists(partial));

  dir.write(".clip_(new).part-2.mp4", "newer");
  EXPECT_EQ(ClaimOutput(dir.file(".clip_(new).part-2.mp4"), output, true, error), TClaim::Claimed);
  EXPECT_EQ(readFile(output), "newer");

  // The error names the output path, not the missing partial.
  EXPECT_EQ(ClaimOutput(dir.file("missing.mp4"), dir.file("y.mp4"), false, error), TClaim::Failed);
  EXPECT_NE(error.find("y.mp4: No such file or directory"), std::string::npos) << error;
}

} // namespace
} // namespace tarvo
