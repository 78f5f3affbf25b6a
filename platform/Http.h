#pragma once

// A plain HTTP GET of a small document from the vendor's server. Everything that comes back is
// untrusted: the fetch is bounded in time, size and redirects, and the window never waits on it.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace tarvo::platform {

enum class HttpOutcome {
  Ok,               // the body of a 2xx answer
  Failed,           // no answer: refused, unresolvable, reset, not an http(s) address
  HttpError,        // the server answered with a status of 400 or above
  TimedOut,         // the whole fetch took longer than its limit
  TooLarge,         // the document is larger than its limit
  TooManyRedirects, // more redirects than allowed (a loop ends here)
  RefusedRedirect   // a redirect to anything but http or https
};

struct HttpResponse {
  HttpOutcome Outcome = HttpOutcome::Failed;
  int Status = 0;   // the last HTTP status; 0 when nothing answered
  std::string Body; // only for Ok
};

struct HttpLimits {
  int TimeoutMs = 10000; // for the whole fetch, redirects included
  std::size_t MaxBytes = 1024 * 1024;
  int MaxRedirects = 5;
};

// One GET with "Accept-Charset: utf-8", always from the server and never kept in a cache. The
// answer comes once, later, on the main thread. Destroying the object cancels the fetch at once;
// its handler is then never called.
class HttpGet {
public:
  using Handler = std::function<void(const HttpResponse &)>;
  HttpGet(const std::string &url, Handler done, HttpLimits limits = {});
  ~HttpGet();
  HttpGet(const HttpGet &) = delete;
  HttpGet &operator=(const HttpGet &) = delete;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

} // namespace tarvo::platform
