#include "tasks/OptionString.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

using test::TempDir;

TEST(OutputName, NewThenNumberedUnlessOverwrite) {
  TempDir out;
  std::string folder = out.path().string() + "/";
  std::string source = "/videos/clip.avi";
  EXPECT_EQ(OutputFileName(source, folder, ".mp4", false), folder + "clip_(new).mp4");
  out.write("clip_(new).mp4", "x");
  EXPECT_EQ(OutputFileName(source, folder, ".mp4", false), folder + "clip_(new_1).mp4");
  out.write("clip_(new_1).mp4", "x");
  EXPECT_EQ(OutputFileName(source, folder, ".mp4", false), folder + "clip_(new_2).mp4");
  EXPECT_EQ(OutputFileName(source, folder, ".mp4", true), folder + "clip_(new).mp4");
}

TEST(OutputName, BaseNameAndFolderSeparator) {
  TempDir out;
  std::string folder = out.path().string();
  EXPECT_EQ(OutputFileName("/v/a.b.mkv", folder + "/", ".webm", false), folder + "/a.b_(new).webm");
  EXPECT_EQ(OutputFileName("/v/a.b.mkv", folder, ".mp4", false), folder + "/a.b_(new).mp4");
  EXPECT_EQ(OutputFileName("/v/noext", folder + "/", ".mp3", false), folder + "/noext_(new).mp3");
}

TEST(OutputName, NamesOfTheSameBatchAreNeverShared) {
  TempDir out;
  std::string folder = out.path().string() + "/";
  std::set<std::string> taken = {folder + "clip_(new).mp4", folder + "clip_(new_1).mp4"};
  for (bool overwrite : {false, true})
    EXPECT_EQ(OutputFileName("/a/clip.avi", folder, ".mp4", overwrite, taken),
              folder + "clip_(new_2).mp4");
  EXPECT_EQ(OutputFileName("/a/clip.avi", folder, ".mkv", true, taken), folder + "clip_(new).mkv");
}

TEST(OutputName, ADanglingLinkCountsAsTaken) {
  TempDir out;
  std::string folder = out.path().string() + "/";
  std::filesystem::create_symlink(folder + "nowhere", folder + "clip_(new).mp4");
  EXPECT_EQ(OutputFileName("/v/clip.avi", folder, ".mp4", false), folder + "clip_(new_1).mp4");
}

} // namespace
} // namespace tarvo
