#pragma once
// The addresses the about box and the share dialog open, built from the endpoints (and their
// overrides) so that every link of those dialogs is known without a window.

#include <string>
#include <string_view>

namespace tarvo::app {

struct TShareLinks {
  std::string Rate;         // the product's review page on a software portal
  std::string Mail;         // a prepared mail without a recipient
  std::string ShareSite;    // the social network's share page for the product's web site
  std::string Tweet;        // the tweet composer, with the product's site and account
  std::string FollowPage;   // the vendor's page through the social network's like-box page
  std::string FollowTweets; // the vendor's account on the short-message network
  std::string Download;     // the download override, or the vendor's download page
};

TShareLinks ShareLinks();

// The about box's two links from the captions it shows.
std::string SupportMailLink(const std::string &address);
std::string WebSiteLink(const std::string &hostName);

// Percent-encodes every byte outside the unreserved characters of URIs (letters, digits, "-",
// ".", "_", "~").
std::string PercentEncode(std::string_view text);

} // namespace tarvo::app
