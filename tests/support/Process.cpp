/*
 * Runs short command-line programs to completion for tests. runProcess spawns through PATH with
 * standard input from /dev/null and standard output and error sharing one pipe, reads until end of
 * file, then reaps the child. runFfmpeg and probeEntry only build argument lists in front of it,
 * and probeEntry returns ffprobe's bare value with trailing line ends removed.
 */
#include "tests/support/Process.h"

#include <array>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace tarvo::test {

ProcessResult runProcess(const std::vector<std::string> &argv) {
  ProcessResult result;
  int pipeFds[2];
  // An empty argument list or a failed pipe returns the default result: exit code -1 and no
  // output.
  if (argv.empty() || pipe(pipeFds) != 0)
    return result;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", 0, 0);

  std::vector<char *> args;
  for (const auto &arg : argv)
    args.push_back(const_cast<char *>(arg.c_str()));
  args.push_back(nullptr);

  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent closes its copy of the write end; otherwise read() would never see end of file
  // after the child exits.
  close(pipeFds[1]);
  if (spawned == 0) {
    std::array<char, 4096> buffer;
    ssize_t n;
    while ((n = read(pipeFds[0], buffer.data(), buffer.size())) > 0)
      result.output.append(buffer.data(), static_cast<size_t>(n));
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal keeps exitCode at -1.
    if (WIFEXITED(status))
      result.exitCode = WEXITSTATUS(status);
  }
  close(pipeFds[0]);
  return result;
}

ProcessResult runFfmpeg(const std::vector<std::string> &args) {
  std::vector<std::string> argv = {"ffmpeg",    "-hide_banner", "-nostdin",
                                   "-loglevel", "error",        "-y"};
  argv.insert(argv.end(), args.begin(), args.end());
  return runProcess(argv);
}

std::string probeEntry(const std::string &file, const std::string &entry,
                       const std::string &streams) {
  std::vector<std::string> argv = {"ffprobe", "-v", "error"};
  if (!streams.empty())
    argv.insert(argv.end(), {"-select_streams", streams});
  argv.insert(argv.end(),
              {"-show_entries", entry, "-of", "default=noprint_wrappers=1:nokey=1", file});
  std::string out = runProcess(argv).output;
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
    out.pop_back();
  return out;
}

} // namespace tarvo::test
