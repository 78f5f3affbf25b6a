/*
 * Keeps a spawned program running while a test waits for text in its combined standard output and
 * error. waitFor polls the pipe and appends to output_ until the text appears, the deadline passes
 * or the pipe ends. stop or the destructor then signal and reap the child; stop sets pid_ to -1 so
 * the destructor does not signal a reaped process.
 */
#include "tests/support/RunningProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace tarvo::test {

RunningProcess::RunningProcess(const std::vector<std::string> &argv) {
  int fds[2];
  // Close-on-exec, so that no other child keeps the pipe open after this one ends.
  if (::pipe2(fds, O_CLOEXEC) != 0)
    return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
  std::vector<char *> args;
  for (const auto &arg : argv)
    args.push_back(const_cast<char *>(arg.c_str()));
  args.push_back(nullptr);
  // posix_spawn, unlike posix_spawnp, does not search PATH, so argv[0] must be a path to the
  // program.
  if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ) != 0)
    pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  out_ = fds[0];
}

RunningProcess::~RunningProcess() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (out_ >= 0)
    ::close(out_);
}

bool RunningProcess::waitFor(const std::string &text, std::chrono::seconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // Text read by an earlier call still counts, so waiting again for text already seen returns true
  // at once.
  while (output_.find(text) == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd p{out_, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0)
      return false;
    char buffer[4096];
    const ssize_t n = ::read(out_, buffer, sizeof buffer);
    if (n <= 0)
      return false;
    output_.append(buffer, static_cast<size_t>(n));
  }
  return true;
}

int RunningProcess::stop(int signal) {
  ::kill(pid_, signal);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace tarvo::test
