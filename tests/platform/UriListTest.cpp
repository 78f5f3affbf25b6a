// Decoding the file list a file manager drags: the exact bytes of every local path survive.
#include "platform/UriList.h"

#include <gtest/gtest.h>

#include <unistd.h>

using tarvo::platform::localPathsFromUriList;
using tarvo::platform::uriListFromPaths;
using Paths = std::vector<std::string>;

TEST(UriList, DecodesLocalFileUrisAndSkipsEverythingElse) {
  struct Case {
    const char *what;
    std::string list;
    Paths paths;
  };
  // Each case pairs a list with the exact paths expected. Entries that are not local, absolute
  // file URIs are dropped without affecting the others, an escaped NUL rejects only its own entry,
  // and a "%" not followed by two hex digits is kept as it stands.
  const Case cases[] = {
      {"three lines, CRLF",
       "file:///a.mp4\r\nfile:///b%20c.avi\r\nfile:///d.mkv\r\n",
       {"/a.mp4", "/b c.avi", "/d.mkv"}},
      {"LF only, no final newline", "file:///x\nfile:///y", {"/x", "/y"}},
      {"UTF-8 escapes", "file:///v/caf%C3%A9%20%E6%98%A0%E7%94%BB.mp4", {"/v/café 映画.mp4"}},
      {"a name that is not UTF-8",
       "file:///v/%FFclip%E9.mp4",
       {"/v/\xFF"
        "clip\xE9.mp4"}},
      {"localhost and the short form", "file://localhost/a\nfile:/b", {"/a", "/b"}},
      {"scheme in capitals", "FILE:///a", {"/a"}},
      {"comments and blank lines", "# from the desktop\n\n  \nfile:///a\n", {"/a"}},
      {"other schemes", "http://example.org/a.mp4\nsmb://server/share/b\nfile:///c", {"/c"}},
      {"a remote host", "file://elsewhere.example/a.mp4", {}},
      {"relative and empty paths", "file:a.mp4\nfile://\nfile:", {}},
      {"an escaped NUL is refused", "file:///a%00b\nfile:///ok", {"/ok"}},
      {"escaped '#' and '?' are part of the name", "file:///a%23b%3Fc", {"/a#b?c"}},
      {"a fragment is not", "file:///a.mp4#t=10", {"/a.mp4"}},
      {"a lone '%' stands for itself", "file:///100%.mp4\nfile:///5%zz", {"/100%.mp4", "/5%zz"}},
      {"surrounding blanks", "  file:///a \t\r\n", {"/a"}},
  };
  // The case name is printed with a failure so the case can be identified.
  for (const Case &c : cases)
    EXPECT_EQ(localPathsFromUriList(c.list), c.paths) << c.what;
}

TEST(UriList, TheLocalHostNameCountsAsLocal) {
  char name[256] = {};
  // The size passed is one less than the buffer, so the zeroed last byte keeps the name terminated
  // even if it is truncated.
  ASSERT_EQ(gethostname(name, sizeof name - 1), 0);
  EXPECT_EQ(localPathsFromUriList(std::string("file://") + name + "/a"), Paths{"/a"});
}

TEST(UriList, EncodedPathsDecodeToTheSameBytes) {
  // The paths include a literal "%", non-UTF-8 bytes and URI delimiters such as "#" and "?", all
  // of which must be escaped and then restored.
  const Paths paths = {"/plain/a.mp4", "/with space/b%25.avi", "/é/映画 🎬.mkv",
                       "/raw/\xFF\xFE\x01.mp4", "/odd/#?&+;=\\.mp4"};
  const std::string list = uriListFromPaths(paths);
  // No space may appear in the encoded list.
  EXPECT_EQ(list.find(' '), std::string::npos) << list;
  // Decoding must give back every path byte for byte and in the original order.
  EXPECT_EQ(localPathsFromUriList(list), paths);
}
