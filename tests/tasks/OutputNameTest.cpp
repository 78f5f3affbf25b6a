/*
 * Checks OutputFileName, which builds "<stem>_(new)<ext>" in the output folder and moves on to
 * "_(new_1)", "_(new_2)" and so on while the name is in use. A name is in use when something
 * exists there, even a dangling link, when the batch's taken set holds it, or when it reaches a
 * source held by TSourceGuard. Overwrite lifts only the first of these. An over-long stem is cut
 * at whole characters so the name can be created.
 */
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
  // Overwrite returns the plain name although a file already has it.
  EXPECT_EQ(OutputFileName(source, folder, ".mp4", true), folder + "clip_(new).mp4");
}

TEST(OutputName, BaseNameAndFolderSeparator) {
  TempDir out;
  std::string folder = out.path().string();
  // Only the last extension is dropped, so "a.b.mkv" gives stem "a.b"; a folder given without a
  // trailing slash gets one.
  EXPECT_EQ(OutputFileName("/v/a.b.mkv", folder + "/", ".webm", false), folder + "/a.b_(new).webm");
  EXPECT_EQ(OutputFileName("/v/a.b.mkv", folder, ".mp4", false), folder + "/a.b_(new).mp4");
  EXPECT_EQ(OutputFileName("/v/noext", folder + "/", ".mp3", false), folder + "/noext_(new).mp3");
}

TEST(OutputName, NamesOfTheSameBatchAreNeverShared) {
  TempDir out;
  std::string folder = out.path().string() + "/";
  std::set<std::string> taken = {folder + "clip_(new).mp4", folder + "clip_(new_1).mp4"};
  // Names already handed out in this batch are skipped with or without overwrite; the set holds
  // only .mp4 names, so .mkv gets the plain name.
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

TEST(OutputName, TooLongABaseIsShortenedSoTheNameCanBeCreated) {
  TempDir out;
  std::string folder = out.path().string() + "/";
  const std::size_t max = MaxNameBytes(folder);
  // 200 two-byte characters: the cut must fall between characters
  std::string base;
  for (int i = 0; i < 200; ++i)
    base += "\xC3\xA9";
  std::string first = OutputFileName("/v/" + base + ".avi", folder, ".mp4", false);
  std::string name = std::filesystem::path(first).filename().string();
  EXPECT_LE(name.size(), max);
  // 400 bytes of stem plus the 10-byte "_(new).mp4" are too long; the cut stem ends within one
  // byte of the limit, as it can lose at most part of one two-byte character.
  EXPECT_GT(name.size(), max - 2);
  EXPECT_EQ(name.substr(name.size() - 10), "_(new).mp4");
  EXPECT_EQ(name.rfind("\xC3\xA9\xC3\xA9", 0), 0u);
  EXPECT_EQ((name.size() - 10) % 2, 0u) << "whole characters only";
  out.write(name, "x");
  std::string second = OutputFileName("/v/" + base + ".avi", folder, ".mp4", false);
  EXPECT_NE(second, first);
  EXPECT_LE(std::filesystem::path(second).filename().string().size(), max);
  EXPECT_NE(second.find("_(new_1).mp4"), std::string::npos);
  out.write(std::filesystem::path(second).filename().string(), "x");
}

TEST(OutputName, AFileOfTheListIsNeverChosenEvenToOverwrite) {
  TempDir out;
  std::string folder = out.path().string() + "/";
  std::string second = out.write("x_(new).mp4", "the second task's source");
  TSourceGuard sources;
  sources.Add(folder + "x.mp4");
  sources.Add(second);
  // x_(new).mp4 is itself a source of the list, so it is passed over even when overwriting.
  for (bool overwrite : {false, true})
    EXPECT_EQ(OutputFileName(folder + "x.mp4", folder, ".mp4", overwrite, {}, &sources),
              folder + "x_(new_1).mp4");
  // A hard link to a source reaches that source too, so this name is passed over as well.
  std::filesystem::create_hard_link(second, folder + "x_(new_1).mp4");
  EXPECT_EQ(OutputFileName(folder + "x.mp4", folder, ".mp4", true, {}, &sources),
            folder + "x_(new_2).mp4");
}

} // namespace
} // namespace tarvo
