// The message a later start sends: file names of any bytes survive, a message cut short waits
// for more, and malformed or oversized messages are refused.
#include "platform/HandOverMessage.h"

#include <gtest/gtest.h>

using namespace tarvo::platform;

TEST(HandOverMessage, FileNamesOfAnyBytesComeThroughWhole) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"/v/a.mp4"},
      {"/v/line\nbreak.mp4", std::string("/v/nul\0byte", 11), "/v/\xff\xfe latin1 \xe9.avi"},
      {"", "12\nlooks like a length", "tarvo-add 3\n"},
  };
  for (const auto &files : cases) {
    std::vector<std::string> decoded = {"stale"};
    EXPECT_EQ(decodeHandOver(encodeHandOver(files), decoded), HandOverParse::Complete);
    EXPECT_EQ(decoded, files);
  }
}

TEST(HandOverMessage, EveryCutShortPrefixWaitsForMore) {
  const std::string whole = encodeHandOver({"/v/a.mp4", "/v/b\n.mkv"});
  for (std::size_t length = 0; length < whole.size(); ++length) {
    std::vector<std::string> files;
    EXPECT_EQ(decodeHandOver(whole.substr(0, length), files), HandOverParse::Incomplete) << length;
    EXPECT_TRUE(files.empty());
  }
}

TEST(HandOverMessage, MalformedMessagesAreRefused) {
  const std::vector<std::string> bad = {
      "activate\n",
      "tarvo-add x\n",
      "tarvo-add -1\n",
      "tarvo-add 1\n8x\n/v/a.mp4",
      "tarvo-add 1\n3\n/v/a.mp4", // bytes beyond the message
      "tarvo-add 0\ntrailing",
      "tarvo-add 100001\n",                                           // too many files
      "tarvo-add 1\n" + std::to_string(kMaxHandOverBytes + 1) + "\n", // too long a name
      "tarvo-add 1\n" + std::string(30, '9'),                         // a length that never ends
  };
  for (const std::string &message : bad) {
    std::vector<std::string> files;
    EXPECT_EQ(decodeHandOver(message, files), HandOverParse::Bad) << message;
  }
}
