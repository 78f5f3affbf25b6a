// The links of the about box and the share dialog, with and without the machine's overrides.
#include "model/ShareLinks.h"
#include "model/Endpoints.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

namespace tarvo::app {
namespace {

// The value of one query parameter, still encoded; "" when absent.
std::string parameter(const std::string &link, const std::string &name) {
  // With no '?' in the link, query is npos and every later find fails, so "" is returned.
  const std::size_t query = link.find('?');
  std::size_t at = link.find(name + "=", query);
  // A match counts only when it begins right after '?' or '&', so looking for "u" skips an "xu="
  // inside another parameter.
  while (at != std::string::npos && link[at - 1] != '?' && link[at - 1] != '&')
    at = link.find(name + "=", at + 1);
  if (at == std::string::npos)
    return "";
  at += name.size() + 1;
  // The value runs to the next '&'; with no '&', npos minus at makes substr take the rest of the
  // link.
  return link.substr(at, link.find('&', at) - at);
}

class ShareLinksTest : public ::testing::Test {
protected:
  test::TempDir dir;
  // Points the override lookup at the temporary directory. Without setOverrides no endpoints.ini
  // exists there, and the built-in endpoints apply.
  test::ScopedEnv configDirs{"XDG_CONFIG_DIRS", dir.path().string()};

  void setOverrides(const std::string &values) {
    // Writes the overrides as key=value lines under the QVX section.
    dir.write("Tarvo Video Converter/endpoints.ini", "[QVX]\n" + values);
  }
};

TEST(PercentEncode, KeepsOnlyUnreservedCharacters) {
  EXPECT_EQ(PercentEncode("aZ09-._~"), "aZ09-._~");
  // Every reserved character becomes %XX with upper-case hex digits.
  EXPECT_EQ(PercentEncode("a b?&=/:\"<>"), "a%20b%3F%26%3D%2F%3A%22%3C%3E");
  EXPECT_EQ(PercentEncode("é"), "%C3%A9") << "UTF-8 bytes one by one";
  EXPECT_EQ(PercentEncode(""), "");
}

TEST_F(ShareLinksTest, PreparedMailHasNoRecipientTheSubjectAndALinkToTheSite) {
  const TShareLinks links = ShareLinks();
  // rfind with position 0 is a prefix test: the link must start with mailto: and an empty
  // recipient.
  EXPECT_EQ(links.Mail.rfind("mailto:?", 0), 0u) << links.Mail;
  EXPECT_EQ(parameter(links.Mail, "subject"),
            "Want%20a%20One-Click%20Video%20Conversion%3F%20Please%20try%20Tarvo%20Video%20"
            "Converter%21");
  EXPECT_EQ(parameter(links.Mail, "body"),
            PercentEncode("<a href=\"" + Endpoint("homepage") +
                          "\">Please try Tarvo Video Converter!</a> It Can Convert your "
                          "Favorites Videos."));
}

TEST_F(ShareLinksTest, NetworkLinksCarryTheSiteAndTheAccount) {
  const TShareLinks links = ShareLinks();
  const std::string site = PercentEncode(Endpoint("homepage"));
  EXPECT_EQ(parameter(links.ShareSite, "u"), site);
  EXPECT_EQ(parameter(links.Tweet, "url"), site);
  EXPECT_EQ(parameter(links.Tweet, "original_referer"), "www.brennix.example");
  // Here spaces are '+' rather than %20, so this text is not built with PercentEncode.
  EXPECT_EQ(parameter(links.Tweet, "text"), "Easy+and+quick+download+of+YouTube+videos.");
  EXPECT_EQ(parameter(links.Tweet, "via"), "BrennixSoft");
  for (const auto &[name, value] : {std::pair<std::string, std::string>{"width", "292"},
                                    {"height", "62"},
                                    {"colorscheme", "light"},
                                    {"show_faces", "false"},
                                    {"header", "false"},
                                    {"stream", "false"},
                                    {"show_border", "true"}})
    EXPECT_EQ(parameter(links.FollowPage, name), value) << name;
  EXPECT_EQ(parameter(links.FollowPage, "href"),
            PercentEncode("https://www.facebook.com/BrennixSoft"));
  EXPECT_EQ(links.FollowTweets, "https://twitter.com/BrennixSoft");
  EXPECT_EQ(links.Download, Endpoint("download"));
}

TEST_F(ShareLinksTest, OverridesReachEveryLinkBuiltOnThem) {
  // homepage feeds the shared address, the tweet address and the mail body; website feeds
  // original_referer; and download feeds the download link.
  setOverrides("homepage=https://media.example.org/conv/\nwebsite=media.example.org\n"
               "download=https://media.example.org/get/\n");
  const TShareLinks links = ShareLinks();
  const std::string site = PercentEncode("https://media.example.org/conv/");
  EXPECT_EQ(parameter(links.ShareSite, "u"), site);
  EXPECT_EQ(parameter(links.Tweet, "url"), site);
  EXPECT_EQ(parameter(links.Tweet, "original_referer"), "media.example.org");
  // The mail body carries the overridden site in its encoded form.
  EXPECT_NE(parameter(links.Mail, "body").find(site), std::string::npos);
  EXPECT_EQ(links.Download, "https://media.example.org/get/");
}

} // namespace
} // namespace tarvo::app
