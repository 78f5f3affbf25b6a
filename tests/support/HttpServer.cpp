/*
 * Starts the fixture HTTP server as a python3 child whose standard output goes into a pipe, reads
 * the listening port from that pipe's first line, and ends the child with SIGTERM in the
 * destructor. Running() depends only on the port read here, so a failed pipe, spawn or parse
 * leaves the port at 0.
 */
#include "tests/support/HttpServer.h"

#include "tests/support/TempDir.h"

#include <csignal>
#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace tarvo::test {

HttpServer::HttpServer(std::string folder) : folder_(std::move(folder)) {
  int fds[2];
  if (pipe(fds) != 0)
    return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  const std::string script = TARVO_SOURCE_DIR "/tests/support/http_fixture.py";
  char *argv[] = {const_cast<char *>("python3"), const_cast<char *>(script.c_str()),
                  const_cast<char *>(folder_.c_str()), nullptr};
  // posix_spawnp looks python3 up in PATH; when the spawn fails, pid_ is reset to -1 so the
  // destructor sends no signal.
  const bool spawned = posix_spawnp(&pid_, "python3", &actions, nullptr, argv, environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (!spawned) {
    pid_ = -1;
    close(fds[0]);
    return;
  }
  // The first line says where it listens; nothing else is written there.
  if (FILE *out = fdopen(fds[0], "r")) {
    // Reading stops after the number, so "PORT 8123" gives 8123; any other first line leaves 0 and
    // Running() false.
    if (std::fscanf(out, "PORT %d", &port_) != 1)
      port_ = 0;
    std::fclose(out);
  }
}

HttpServer::~HttpServer() {
  if (pid_ <= 0)
    return;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
}

std::string HttpServer::Url(const std::string &path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::string HttpServer::RequestLog() const {
  return readFile(folder_ + "/requests.log");
}

} // namespace tarvo::test
