#pragma once

#include <string>
#include <sys/types.h>

namespace tarvo::test {

// The fixture HTTP server (tests/support/http_fixture.py) on 127.0.0.1, running for the life of
// the object. Documents written into Folder() are served under /file/NAME.
class HttpServer {
public:
  explicit HttpServer(std::string folder);
  ~HttpServer();
  HttpServer(const HttpServer &) = delete;
  HttpServer &operator=(const HttpServer &) = delete;

  bool Running() const { return port_ > 0; }
  std::string Url(const std::string &path) const;
  const std::string &Folder() const { return folder_; }
  // The request lines the server has seen, one per line.
  std::string RequestLog() const;

private:
  std::string folder_;
  pid_t pid_ = -1;
  int port_ = 0;
};

} // namespace tarvo::test
