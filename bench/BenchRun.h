#pragma once
// What every benchmark needs: run a program and measure it, time work in this process, make
// generated inputs, medians, and the option string split into words.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace tarvo::bench {

struct Timed {
  int exitCode = -1; // -1 when the program could not start or did not end normally
  double seconds = 0;
  double cpuSeconds = 0; // user + system, the program and its threads
  long peakKb = 0;
};

// Where a program's output goes: a file, or empty to share this process's stream.
struct Output {
  std::string out = "/dev/null";
  std::string err = "/dev/null";
};
inline const Output sharedOutput{"", ""};

inline void redirect(posix_spawn_file_actions_t &actions, int fd, const std::string &file) {
  if (!file.empty())
    posix_spawn_file_actions_addopen(&actions, fd, file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
}

inline double cpuSeconds(const rusage &usage) {
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs argv with no input and waits for it; answers its wall time, CPU time and peak memory.
inline Timed runTimed(const std::vector<std::string> &argv, const Output &output = {}) {
  std::vector<char *> args;
  for (const std::string &arg : argv)
    args.push_back(const_cast<char *>(arg.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  redirect(actions, STDOUT_FILENO, output.out);
  redirect(actions, STDERR_FILENO, output.err);
  Timed result;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) {
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.cpuSeconds = cpuSeconds(usage);
    result.peakKb = usage.ru_maxrss;
  }
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  posix_spawn_file_actions_destroy(&actions);
  return result;
}

// Wall time of work done in this process.
template <typename Work> double secondsOf(Work &&work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Makes an input with the ffmpeg tool unless it is there from an earlier run.
inline bool makeInput(const std::string &path, const std::vector<std::string> &args) {
  if (std::filesystem::exists(path))
    return true;
  std::vector<std::string> argv = {"ffmpeg",    "-nostdin", "-hide_banner",
                                   "-loglevel", "error",    "-y"};
  argv.insert(argv.end(), args.begin(), args.end());
  argv.push_back(path);
  std::printf("generating %s\n", path.c_str());
  std::fflush(stdout);
  return runTimed(argv, sharedOutput).exitCode == 0;
}

inline double median(std::vector<double> values) {
  if (values.empty())
    return 0;
  std::sort(values.begin(), values.end());
  std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The option string the host sends for the Mobile device's defaults, with the processor count of
// this machine for -threads.
inline std::string mobileOptions(unsigned processors) {
  return " -b:a 128k -b:v 500k -ac 2 -ar 44100 -r 15 -c:a aac -astrict experimental -c:v libx264 "
         "-vf \"yadif\"" +
         (processors > 1 ? " -threads " + std::to_string(processors) : std::string()) + " -sn";
}

// An option string split as the engine's parser splits it: blanks separate, double quotes
// group and are dropped.
inline std::vector<std::string> splitOptions(const std::string &options) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false, inWord = false;
  for (char c : options) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if (c == ' ' && !quoted) {
      if (inWord)
        words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord)
    words.push_back(word);
  return words;
}

} // namespace tarvo::bench
