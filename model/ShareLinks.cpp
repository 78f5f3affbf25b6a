/*
 * Builds the share and about-box links from fixed texts and the configured endpoints. Every piece
 * placed inside a query goes through PercentEncode first.
 */
#include "model/ShareLinks.h"

#include "model/Endpoints.h"

#include <cctype>

namespace tarvo::app {
namespace {

constexpr const char *kVendorAccount = "BrennixSoft";
constexpr const char *kMailSubject =
    "Want a One-Click Video Conversion? Please try Tarvo Video Converter!";
// Already in query form, with "+" for spaces, so it is appended as it is, without PercentEncode.
constexpr const char *kTweetText = "Easy+and+quick+download+of+YouTube+videos.";

std::string productSite() {
  return Endpoint("homepage");
}

std::string mailBody() {
  return "<a href=\"" + productSite() + "\">Please try Tarvo Video Converter!</a>" +
         " It Can Convert your Favorites Videos.";
}

} // namespace

// Each byte outside the unreserved set becomes "%" and two upper-case hex digits; a space gives
// "%20", and each UTF-8 byte of a non-ASCII letter gets its own escape.
std::string PercentEncode(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    // The unsigned cast keeps bytes above 127 non-negative for isalnum and for the nibble shifts.
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += c;
      continue;
    }
    out += '%';
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
  }
  return out;
}

TShareLinks ShareLinks() {
  // Encoded once and used as the url parameter of both the share link and the tweet link.
  const std::string site = PercentEncode(productSite());
  const std::string vendorPage = "https://www.facebook.com/" + std::string(kVendorAccount);
  TShareLinks links;
  links.Rate = "https://www.softportal.example/tarvo-video-converter/reviews/";
  links.Mail =
      "mailto:?subject=" + PercentEncode(kMailSubject) + "&body=" + PercentEncode(mailBody());
  links.ShareSite = "https://www.facebook.com/sharer/sharer.php?u=" + site;
  links.Tweet =
      "https://twitter.com/intent/tweet?original_referer=" + PercentEncode(Endpoint("website")) +
      "&text=" + kTweetText + "&url=" + site + "&via=" + kVendorAccount;
  // The vendor's page is itself a URL passed as a parameter, so it is encoded as a whole.
  links.FollowPage =
      "https://www.facebook.com/plugins/likebox.php?href=" + PercentEncode(vendorPage) +
      "&width=292&height=62&colorscheme=light&show_faces=false&header=false"
      "&stream=false&show_border=true";
  links.FollowTweets = "https://twitter.com/" + std::string(kVendorAccount);
  links.Download = Endpoint("download");
  return links;
}

std::string SupportMailLink(const std::string &address) {
  return "mailto:" + address;
}

std::string WebSiteLink(const std::string &hostName) {
  // The host name is used as given, without any encoding.
  return "http://" + hostName;
}

} // namespace tarvo::app
