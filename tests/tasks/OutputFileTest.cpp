#include "tasks/OutputFile.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace tarvo {
namespace {

using test::readFile;
using test::TempDir;
namespace fs = std::filesystem;

TEST(OutputFile, PartialNameKeepsFolderAndExtension) {
  EXPECT_EQ(PartialOutputName("/out/clip_(new).mp4"), "/out/.clip_(new).part.mp4");
  EXPECT_EQ(PartialOutputName("/out/a.b_(new_2).webm"), "/out/.a.b_(new_2).part.webm");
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
  EXPECT_FALSE(ReachesSource(dir.file("dangling_(new).mp4"), source));
  EXPECT_FALSE(ReachesSource(dir.file("other_(new).mp4"), source));
  EXPECT_FALSE(ReachesSource(dir.file("missing_(new).mp4"), source));
}

TEST(OutputFile, CommitReplacesTheOutputAndAFailedCommitLeavesNothing) {
  TempDir dir;
  std::string output = dir.write("clip_(new).mp4", "old complete file");
  std::string error;
  ASSERT_TRUE(CommitOutput(dir.write(".clip_(new).part.mp4", "new"), output, error)) << error;
  EXPECT_EQ(readFile(output), "new");
  EXPECT_FALSE(fs::exists(dir.file(".clip_(new).part.mp4")));

  fs::create_directory(dir.file("taken_(new).mp4"));
  std::string partial = dir.write(".taken_(new).part.mp4", "new");
  EXPECT_FALSE(CommitOutput(partial, dir.file("taken_(new).mp4"), error));
  EXPECT_NE(error.find("taken_(new).mp4"), std::string::npos);
  EXPECT_FALSE(fs::exists(partial));
}

} // namespace
} // namespace tarvo
