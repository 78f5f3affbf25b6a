// A write killed half-way must leave the previous file as it was. The child process gets a file
// size limit, so the kernel kills it (SIGXFSZ) in the middle of writing the new content.
#include "model/Config.h"
#include "model/OutputList.h"
#include "tests/support/TempDir.h"

#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tarvo;
using test::TempDir;

namespace {

constexpr rlim_t kLimit = 64 * 1024;

// Runs the write in a child limited to kLimit bytes per file; returns the signal that ended it.
int signalOfLimitedChild(const std::function<void()> &write) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    rlimit limit{kLimit, kLimit};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    write();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

TEST(AtomicWrite, ConfigKilledMidWriteKeepsThePreviousFile) {
  TempDir dir;
  const std::string file = dir.file("config.ini");
  app::Settings before;
  before.Lang = "German";
  ASSERT_TRUE(app::WriteConfig(file, before));
  const std::string previous = test::readFile(file);

  app::Settings big = before;
  big.OutPath = "/" + std::string(4 * kLimit, 'v') + "/";
  EXPECT_EQ(signalOfLimitedChild([&] { app::WriteConfig(file, big); }), SIGXFSZ);
  EXPECT_EQ(test::readFile(file), previous);
}

TEST(AtomicWrite, OutputListKilledMidWriteKeepsThePreviousFile) {
  TempDir dir;
  const std::string listFile = dir.file("output.txt");
  const std::string video = dir.write("a.mp4", "data");
  app::OutputList list;
  ASSERT_TRUE(list.add(video, 1000000, 4));
  ASSERT_TRUE(list.pruneAndStore(listFile));
  const std::string previous = test::readFile(listFile);

  for (int i = 0; i < 4000; ++i)
    list.add(video, 1000000, 4);
  EXPECT_EQ(signalOfLimitedChild([&] { list.pruneAndStore(listFile); }), SIGXFSZ);
  EXPECT_EQ(test::readFile(listFile), previous);
}

} // namespace
