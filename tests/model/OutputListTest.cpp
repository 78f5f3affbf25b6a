/*
 * Covers the list of converted files. FormatFileSize and FormatDuration render each entry's size
 * and length, and splitOutputLine splits a stored line into a path and a value. OutputList adds,
 * removes, loads and stores lines of the form path=duration|size. pruneAndStore drops entries
 * whose files are gone, writes UTF-16LE with a byte order mark and CRLF, and deletes the list file
 * once nothing is left. Loading accepts UTF-16, UTF-8 with or without a mark, and 8-bit text.
 */
#include "model/OutputList.h"
#include "core/Format.h"
#include "core/TextFile.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace tarvo;
using test::TempDir;

namespace {

TEST(OutputListFormat, FileSizes) {
  // A unit changes only above 1024 of the smaller one, so 1024 stays "1024 Byte" and 1048576 stays
  // "1024.00 KB". Above that, values show two decimals: 13107200 / 1048576 = 12.5 gives "12.50
  // MB".
  const std::pair<int64_t, const char *> cases[] = {
      {0, "0 Byte"},
      {1024, "1024 Byte"},
      {1025, "1.00 KB"},
      {1048576, "1024.00 KB"},
      {1048577, "1.00 MB"},
      {13107200, "12.50 MB"},
      {1073741824, "1024.00 MB"},
      {1073741825, "1.00 GB"},
      {5368709120, "5.00 GB"},
  };
  for (const auto &[bytes, text] : cases)
    EXPECT_EQ(FormatFileSize(bytes), text) << bytes;
}

TEST(OutputListFormat, Durations) {
  // Input is in microseconds and is truncated, not rounded: 59999999 gives 59 s. Also 3725000000
  // is 3725 s, which is 01:02:05. Hours are not capped at two digits, kNoTime gives "N/A", and
  // negative values clamp to zero.
  const std::pair<int64_t, const char *> cases[] = {
      {0, "00:00:00"},          {59999999, "00:00:59"},      {65000000, "00:01:05"},
      {3725000000, "01:02:05"}, {360000000000, "100:00:00"}, {app::kNoTime, "N/A"},
      {-5000000, "00:00:00"},
  };
  for (const auto &[us, text] : cases)
    EXPECT_EQ(app::FormatDuration(us), text) << us;
}

TEST(OutputListFormat, LinesSplitAtTheLastEquals) {
  // The split is at the last '=', so a path with '=' in it stays whole as long as the value has
  // none. A line without '=' becomes all value with an empty name.
  const std::pair<const char *, app::OutputLine> cases[] = {
      {"/v/a.mp4=00:01:05|12.50 MB", {"/v/a.mp4", "00:01:05|12.50 MB"}},
      {"/v/x=1/b=2.mp4=N/A|3 Byte", {"/v/x=1/b=2.mp4", "N/A|3 Byte"}},
      {"no equals", {"", "no equals"}},
      {"", {"", ""}},
  };
  for (const auto &[line, expected] : cases) {
    const app::OutputLine got = app::splitOutputLine(line);
    EXPECT_EQ(got.name, expected.name) << line;
    EXPECT_EQ(got.value, expected.value) << line;
  }
}

class OutputListTest : public ::testing::Test {
protected:
  TempDir dir;
  std::string listFile = dir.file("output.txt");
};

TEST_F(OutputListTest, AddsOnlyFilesThatExist) {
  app::OutputList list;
  const std::string video = dir.write("clip.mp4", "x");
  // A path that does not exist is refused and nothing is stored.
  EXPECT_FALSE(list.add(dir.file("missing.mp4"), 0, 0));
  EXPECT_TRUE(list.add(video, 65000000, 13107200));
  // Adding the same path again is allowed; duplicates are kept as separate lines.
  EXPECT_TRUE(list.add(video, app::kNoTime, 1024));
  ASSERT_EQ(list.count(), 2u);
  EXPECT_EQ(list.lines()[0], video + "=00:01:05|12.50 MB");
  EXPECT_EQ(list.lines()[1], video + "=N/A|1024 Byte");
}

TEST_F(OutputListTest, StoresUtf16WithCrLfAndDropsDeletedFiles) {
  const std::string kept = dir.write("kept.mp4", "x");
  const std::string gone = dir.write("gone.mp4", "x");
  app::OutputList list;
  list.add(kept, 1000000, 10);
  list.add(gone, 2000000, 20);
  fs::remove(gone);
  // Pruning removes the deleted file's entry from memory too, as the count of 1 shows.
  ASSERT_TRUE(list.pruneAndStore(listFile));
  EXPECT_EQ(test::readFile(listFile),
            app::encodeText(kept + "=00:00:01|10 Byte\r\n", app::TextEncoding::Utf16LeBom));
  EXPECT_EQ(list.count(), 1u);
}

TEST_F(OutputListTest, EmptyListDeletesTheFile) {
  const std::string video = dir.write("v.mp4", "x");
  app::OutputList list;
  list.add(video, 0, 1);
  ASSERT_TRUE(list.pruneAndStore(listFile));
  ASSERT_TRUE(fs::exists(listFile));
  fs::remove(video);
  app::OutputList reloaded;
  reloaded.load(listFile);
  // Loading keeps entries whose files are gone; they are dropped only when the list is stored.
  EXPECT_EQ(reloaded.count(), 1u);
  // Once pruning empties the list, storing deletes the file and still reports success.
  EXPECT_TRUE(reloaded.pruneAndStore(listFile));
  EXPECT_FALSE(fs::exists(listFile));
}

TEST_F(OutputListTest, PathWithEqualsSurvivesStoreAndReload) {
  // A file name with two '=' signs checks that splitting at the last '=' still recovers the full
  // path.
  const std::string odd = dir.write("a=b=c.mp4", "x");
  app::OutputList list;
  list.add(odd, 5000000, 2048);
  ASSERT_TRUE(list.pruneAndStore(listFile));
  app::OutputList reloaded;
  reloaded.load(listFile);
  ASSERT_EQ(reloaded.count(), 1u);
  EXPECT_EQ(app::splitOutputLine(reloaded.lines()[0]).name, odd);
  ASSERT_TRUE(reloaded.pruneAndStore(listFile));
  EXPECT_TRUE(fs::exists(listFile));
  EXPECT_TRUE(reloaded.remove(odd));
  EXPECT_EQ(reloaded.count(), 0u);
}

TEST_F(OutputListTest, RemoveTakesTheFirstExactMatchOnly) {
  const std::string video = dir.write("v.mp4", "x");
  app::OutputList list;
  list.add(video, 1000000, 1);
  list.add(video, 2000000, 2);
  // Matching is on the whole path, so a longer string with the same start does not match.
  EXPECT_FALSE(list.remove(video + "x"));
  EXPECT_TRUE(list.remove(video));
  ASSERT_EQ(list.count(), 1u);
  // Only the first of the two duplicates is removed; the second entry remains.
  EXPECT_EQ(list.lines()[0], video + "=00:00:02|2 Byte");
}

TEST_F(OutputListTest, LoadsEveryEncodingAsItStands) {
  // The text has an empty line, a line that is not an entry, and no final line break. Each is kept
  // as it stands, and the last line is not dropped.
  const std::string text = "/v/é.mp4=00:00:01|1 Byte\r\nfree text\r\n\r\n/v/b.mp4=N/A|2 Byte";
  const std::vector<std::string> expected = {"/v/é.mp4=00:00:01|1 Byte", "free text", "",
                                             "/v/b.mp4=N/A|2 Byte"};
  for (auto encoding :
       {app::TextEncoding::Utf16LeBom, app::TextEncoding::Utf8Bom, app::TextEncoding::Utf8}) {
    dir.write("output.txt", app::encodeText(text, encoding));
    app::OutputList list;
    list.load(listFile);
    EXPECT_EQ(list.lines(), expected);
  }
  // An old 8-bit file: é is the single byte E9.
  dir.write("output.txt", "/v/\xE9.mp4=N/A|1 Byte\r\n");
  app::OutputList latin;
  latin.load(listFile);
  ASSERT_EQ(latin.count(), 1u);
  // The 8-bit byte is converted to UTF-8 when loaded.
  EXPECT_EQ(latin.lines()[0], "/v/é.mp4=N/A|1 Byte");
}

TEST_F(OutputListTest, UnreadableFileIsNotDeleted) {
  // A file of 20 MiB fails to load and gives an empty list.
  dir.write("output.txt", std::string(20 * 1024 * 1024, 'z'));
  app::OutputList list;
  list.load(listFile);
  EXPECT_EQ(list.count(), 0u);
  list.pruneAndStore(listFile);
  // An empty list after a failed load must not delete the file, so the unread list is not lost.
  EXPECT_TRUE(fs::exists(listFile));
}

} // namespace
