// The portable package, checked with the system's unzip.
#include "model/PortablePackage.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <sys/resource.h>

namespace tarvo::app {
namespace {
namespace fs = std::filesystem;

// Gives repeatable pseudo-random bytes for a seed, one byte from the low bits of each generator
// output, so file contents are fixed from run to run.
std::string noise(std::size_t bytes, unsigned seed) {
  std::mt19937 random(seed);
  std::string text(bytes, '\0');
  for (char &c : text)
    c = char(random());
  return text;
}

class PortablePackageTest : public ::testing::Test {
protected:
  test::TempDir dir;
  // No trailing slash; the tests pass this path both with and without one to PortableEntries.
  std::string app = dir.file("Tools/Converter");
  std::string config;

  void SetUp() override {
    fs::create_directories(app + "/Languages");
    fs::create_directories(app + "/skins/dense");
    fs::create_directories(app + "/LibAV");
    fs::create_directories(dir.file("out"));
    // The one large file, 300000 bytes, lets progress be reported many times within a single
    // entry.
    dir.write("Tools/Converter/tarvo", noise(300000, 1));
    dir.write("Tools/Converter/Languages/English.ini", "\xFF\xFE[\0L\0]\0");
    dir.write("Tools/Converter/skins/dense/button@2x.png", noise(5000, 2));
    dir.write("Tools/Converter/sizeconfig.txt", "320x240\n");
    // The uninstaller files, in the folder and in Languages, must be left out of the archive.
    dir.write("Tools/Converter/unins000.exe", "uninstaller");
    dir.write("Tools/Converter/unins000.dat", "uninstaller");
    dir.write("Tools/Converter/Languages/unins000.msg", "uninstaller");
    // A Config.ini inside Languages is packed; only the top-level user config is excluded.
    dir.write("Tools/Converter/Languages/Config.ini", "a language file, not the user's");
    // The upper-case extension checks that the top-level config is excluded whatever the case of
    // its name.
    config = dir.write("Tools/Converter/Config.INI", "[General]\r\nLang=German\r\n");
    // A symbolic link back to a subfolder; the expected listing has no loop entry, so the link is
    // not packed.
    fs::create_symlink("Languages", app + "/loop");
  }

  // Lists the archive's names with unzip -Z1, one per line; text after the last line break is
  // dropped.
  std::vector<std::string> Listing(const std::string &zip) {
    const test::ProcessResult listed = test::runProcess({"unzip", "-Z1", zip});
    EXPECT_EQ(listed.exitCode, 0) << listed.output;
    std::vector<std::string> names;
    std::string line;
    for (char c : listed.output)
      if (c == '\n') {
        names.push_back(line);
        line.clear();
      } else {
        line += c;
      }
    return names;
  }
};

TEST_F(PortablePackageTest, HoldsTheFolderUnderItsOwnNameWithoutConfigOrUninstaller) {
  const std::string zip = dir.file("out/QVXPortable.zip");
  std::vector<double> steps;
  // The target is passed to PortableEntries as well, so the archive being written can be excluded.
  // The last argument is the cancel check; {} means none.
  const PackStatus status = WritePortablePackage(PortableEntries(app + "/", zip), zip,
                                                 [&](double d) { steps.push_back(d); }, {});
  ASSERT_EQ(status.Result, PackResult::Done) << status.Error;

  const test::ProcessResult tested = test::runProcess({"unzip", "-t", zip});
  EXPECT_EQ(tested.exitCode, 0) << tested.output;
  EXPECT_NE(tested.output.find("No errors detected"), std::string::npos) << tested.output;
  // Every name sits under the folder's own last component. Folders appear with a trailing slash,
  // the empty LibAV folder included, and the names come in sorted order.
  EXPECT_EQ(Listing(zip),
            (std::vector<std::string>{
                "Converter/", "Converter/Languages/", "Converter/Languages/Config.ini",
                "Converter/Languages/English.ini", "Converter/LibAV/", "Converter/skins/",
                "Converter/skins/dense/", "Converter/skins/dense/button@2x.png",
                "Converter/sizeconfig.txt", "Converter/tarvo"}));
  // Deflated, and unpacked byte for byte.
  const test::ProcessResult verbose = test::runProcess({"unzip", "-v", zip});
  EXPECT_NE(verbose.output.find("Defl:"), std::string::npos) << verbose.output;
  const test::ProcessResult unpacked =
      test::runProcess({"unzip", "-q", zip, "-d", dir.file("unpacked")});
  ASSERT_EQ(unpacked.exitCode, 0) << unpacked.output;
  EXPECT_EQ(test::readFile(dir.file("unpacked/Converter/tarvo")), test::readFile(app + "/tarvo"));
  EXPECT_EQ(test::readFile(dir.file("unpacked/Converter/Languages/English.ini")),
            test::readFile(app + "/Languages/English.ini"));

  EXPECT_EQ(test::readFile(config), "[General]\r\nLang=German\r\n") << "the user's file stays";
  ASSERT_FALSE(steps.empty());
  // Progress never goes backwards.
  EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
  // By bytes, not by entries: the one large file walks the display through the percents.
  EXPECT_GT(steps.size(), 2 * PortableEntries(app + "/", zip).size());
  // The last report is exactly 1.0.
  EXPECT_DOUBLE_EQ(steps.back(), 1.0);
}

TEST_F(PortablePackageTest, AnArchiveInsideTheFolderIsNotPackedIntoItself) {
  // The target lies inside the packed folder, and an older file already has that name.
  const std::string zip = app + "/pack.zip";
  dir.write("Tools/Converter/pack.zip", "an older package");
  const PackStatus status = WritePortablePackage(PortableEntries(app, zip), zip, {}, {});
  ASSERT_EQ(status.Result, PackResult::Done) << status.Error;
  for (const std::string &name : Listing(zip))
    EXPECT_EQ(name.find("pack.zip"), std::string::npos) << name;
  EXPECT_EQ(test::runProcess({"unzip", "-t", zip}).exitCode, 0);
}

TEST_F(PortablePackageTest, ATargetThatCannotBeWrittenLeavesNothingNewBehind) {
  // No target is given, since these targets are never inside the folder.
  const std::vector<PackEntry> entries = PortableEntries(app);
  struct Case {
    std::string name, target;
  } cases[] = {
      {"missing folder", dir.file("out/missing/pack.zip")},
      {"a folder", dir.file("out")},
  };
  for (const Case &c : cases) {
    const PackStatus status = WritePortablePackage(entries, c.target, {}, {});
    // Both a target in a missing folder and a target that is itself a folder must fail with a
    // message.
    EXPECT_EQ(status.Result, PackResult::Failed) << c.name;
    EXPECT_FALSE(status.Error.empty()) << c.name;
  }
  EXPECT_TRUE(fs::is_directory(dir.file("out")));
  // The failed attempts leave no file in out and create no missing folder.
  EXPECT_TRUE(fs::is_empty(dir.file("out")));
  EXPECT_FALSE(fs::exists(dir.file("out/missing")));
}

// A disk that fills up while the archive is written: the file-size limit makes every write past
// it fail the way a full disk does.
TEST_F(PortablePackageTest, ADiskThatFillsUpKeepsTheOldArchiveAndLeavesNoPart) {
  const std::string zip = dir.file("out/pack.zip");
  dir.write("out/pack.zip", "the previous package");
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
  // process.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // The soft limit of 100000 bytes is below the 300000-byte file, so writing the archive must fail
  // partway.
  small.rlim_cur = 100000;
  setrlimit(RLIMIT_FSIZE, &small);
  const PackStatus status = WritePortablePackage(PortableEntries(app), zip, {}, {});
  // The limit and the handler are restored before any expectation, so nothing else in the process
  // writes under the small limit.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(status.Result, PackResult::Failed);
  EXPECT_EQ(test::readFile(zip), "the previous package");
  std::vector<std::string> left;
  for (const fs::directory_entry &e : fs::directory_iterator(dir.file("out")))
    left.push_back(e.path().filename().string());
  // The old archive is unchanged and is the only file left; no partial archive remains beside it.
  EXPECT_EQ(left, std::vector<std::string>{"pack.zip"});
}

TEST_F(PortablePackageTest, CancellingLeavesNothing) {
  const std::string zip = dir.file("out/pack.zip");
  const PackStatus status =
      WritePortablePackage(PortableEntries(app), zip, {}, [] { return true; });
  EXPECT_EQ(status.Result, PackResult::Cancelled);
  EXPECT_TRUE(fs::is_empty(dir.file("out")));
}

} // namespace
} // namespace tarvo::app
