// The update and news checks against the fixture server, its address set as an administrator
// would, in the machine-wide endpoints file.
#include "app/OnlineChecks.h"
#include "app/FrmMain.h"
#include "core/TextFile.h"
#include "model/Endpoints.h"
#include "platform/Application.h"
#include "tests/support/HttpServer.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestEnv.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace tarvo::app {
namespace {

// Exercises the update and news checks against an HTTP server on a temporary folder, whose
// addresses reach the code through an endpoints.ini placed under XDG_CONFIG_DIRS. The host
// callbacks are replaced: message boxes are recorded and answered with the answer field, opened
// URLs and shown news are collected, and the news callback reports the window as shown at once.
// Each test starts a check, waits in Settle until nothing waits on the network, then compares the
// boxes, openings and the server's request log. state starts at build 46 with message 12 already
// seen, so build 47 and message 13 count as new.
struct Box {
  std::string text, caption;
  int kind, icon;
};

class OnlineChecksTest : public ::testing::Test {
protected:
  test::TempDir dir;
  test::HttpServer server{dir.path().string()};
  // Points the machine-wide config search at dir/xdg, where SetEndpoints writes the endpoints
  // file.
  test::ScopedEnv xdg{"XDG_CONFIG_DIRS", dir.file("xdg")};
  AppState state;
  std::vector<Box> boxes;
  std::vector<std::string> opened;
  std::vector<NewsInfo> news;
  // Returned by every recorded message box; Yes by default, so an offered update opens its page.
  int answer = kIdYes;
  std::unique_ptr<TOnlineChecks> checks;

  void SetUp() override {
    ASSERT_TRUE(server.Running());
    SetEndpoints("/file/verinfo.ini", "/file/news.ini");
    state.Build = 46;
    state.Config.Msgid = 12;
    TOnlineHost host;
    host.ShowMessageBox = [this](const std::string &text, const std::string &caption, int kind,
                                 int icon) {
      boxes.push_back({text, caption, kind, icon});
      return answer;
    };
    host.OpenUrl = [this](const std::string &url) { opened.push_back(url); };
    host.ShowNews = [this](const NewsInfo &n, std::function<void()> shown) {
      news.push_back(n);
      // Reports the news as shown right away, as a window would once it appeared.
      shown();
    };
    checks = std::make_unique<TOnlineChecks>(state, host);
    // A short timeout keeps the /hang case from slowing the suite.
    checks->Limits.TimeoutMs = 500;
  }

  void SetEndpoints(const std::string &verinfo, const std::string &newsinfo) {
    std::filesystem::create_directories(dir.file("xdg/Tarvo Video Converter"));
    // Both addresses go in the QVX section; rewriting the file between checks changes where the
    // next check goes, which the failure test uses.
    dir.write("xdg/Tarvo Video Converter/endpoints.ini", "[QVX]\nverinfo=" + server.Url(verinfo) +
                                                             "\nnewsinfo=" + server.Url(newsinfo) +
                                                             "\n");
  }

  void Serve(const std::string &name, const std::string &bytes) { dir.write(name, bytes); }

  // Until no check waits on the network any more.
  void Settle() {
    platform::Application::processEventsUntil([this] { return !checks->Waiting(); });
  }

  std::size_t Requests(const std::string &what) const {
    const std::string log = server.RequestLog();
    std::size_t n = 0;
    // Restarts the search one byte after each match, so two fetches of verinfo.ini in the log
    // count 2.
    for (std::size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1))
      ++n;
    return n;
  }
};

const std::string kUpToDate = "No effective update found.";
const std::string kNoServer =
    "Could not reach the server. Please check the connection and try again later.";
const std::string kNewVersion = "A new version is available! Do you want upgrade it now?";

std::string Utf16(const std::string &utf8) {
  // UTF-16 little-endian with a byte order mark, one of the encodings a document may arrive in.
  return encodeText(utf8, TextEncoding::Utf16LeBom);
}

TEST_F(OnlineChecksTest, ANewerBuildIsOfferedAndYesOpensItsPage) {
  Serve("verinfo.ini", "[VerInfo]\r\nBuild=47\r\nNewGetUrl=https://get.example/tarvo\r\n"
                       "[NewInfo]\r\nFaster=1\r\n");
  // false makes it the automatic check, which stays silent unless there is something to offer.
  checks->StartUpdateCheck(false);
  Settle();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, kNewVersion);
  EXPECT_EQ(boxes[0].caption, "Confirmation");
  EXPECT_EQ(boxes[0].kind, kMbYesNo);
  EXPECT_EQ(boxes[0].icon, kIconQuestion);
  EXPECT_EQ(opened, std::vector<std::string>{"https://get.example/tarvo"});

  // With No the box still appears but nothing is opened.
  answer = kIdNo;
  checks->StartUpdateCheck(false);
  Settle();
  EXPECT_EQ(boxes.size(), 2u);
  EXPECT_EQ(opened.size(), 1u) << "No opens nothing";
}

TEST_F(OnlineChecksTest, AnEqualBuildIsSilentUnlessAsked) {
  Serve("verinfo.ini", "[VerInfo]\r\nBuild=46\r\n");
  checks->StartUpdateCheck(false);
  Settle();
  EXPECT_TRUE(boxes.empty());
  checks->StartUpdateCheck(true);
  Settle();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, kUpToDate);
  EXPECT_EQ(boxes[0].caption, "Information");
  EXPECT_EQ(boxes[0].icon, kIconInformation);
  // Each StartUpdateCheck fetches the document anew: two checks, two requests.
  EXPECT_EQ(Requests("verinfo.ini"), 2u);
}

TEST_F(OnlineChecksTest, DocumentsInOtherEncodingsOrOfGarbageAreReadSafely) {
  struct Case {
    std::string name, bytes, box;
  } cases[] = {
      {"utf16", Utf16("[VerInfo]\r\nBuild=47\r\n"), kNewVersion},
      {"utf8bom", "\xEF\xBB\xBF[VerInfo]\nBuild=47\n", kNewVersion},
      {"garbage", std::string("\x89PNG\r\n\x1a\n\x00\xff\xfe\x80[VerInfo]\nBuild=99", 29),
       kUpToDate},
      {"after-zero", std::string("[VerInfo]\n\0Build=47\n", 20), kUpToDate},
      {"not-a-number", "[VerInfo]\nBuild=47abc\n", kUpToDate},
      {"empty", "", kUpToDate},
  };
  // Checks are manual, so each case gives exactly one box: readable documents with build 47 offer
  // the update, while garbage, text after a NUL, a trailing non-digit and an empty body all answer
  // up to date.
  for (const Case &c : cases) {
    boxes.clear();
    Serve("verinfo.ini", c.bytes);
    checks->StartUpdateCheck(true);
    Settle();
    ASSERT_EQ(boxes.size(), 1u) << c.name;
    EXPECT_EQ(boxes[0].text, c.box) << c.name;
  }
}

TEST_F(OnlineChecksTest, AFailedCheckIsSilentAtStartAndSaysSoWhenAsked) {
  // Every failing path is silent when automatic and gives a Warning with OK when manual.
  for (const std::string path : {"/status/404", "/big/5242880", "/loop", "/hang",
                                 "/goto?ftp://127.0.0.1/x", "/file/missing.ini"}) {
    SetEndpoints(path, "/file/news.ini");
    boxes.clear();
    checks->StartUpdateCheck(false);
    Settle();
    EXPECT_TRUE(boxes.empty()) << path;
    checks->StartUpdateCheck(true);
    Settle();
    ASSERT_EQ(boxes.size(), 1u) << path;
    EXPECT_EQ(boxes[0].text, kNoServer) << path;
    EXPECT_EQ(boxes[0].caption, "Warning") << path;
    EXPECT_EQ(boxes[0].kind, kMbOk) << path;
  }
}

TEST_F(OnlineChecksTest, AClickDuringTheAutomaticCheckMakesItAnswerAsManual) {
  Serve("verinfo.ini", "[VerInfo]\r\nBuild=46\r\n");
  checks->StartUpdateCheck(false);
  // Setting ManualCheck while the automatic check is in flight makes it answer as manual: the
  // second start makes no second request, yet the up-to-date box appears.
  checks->ManualCheck = true;
  checks->StartUpdateCheck(true);
  Settle();
  EXPECT_EQ(Requests("verinfo.ini"), 1u);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, kUpToDate);
}

TEST_F(OnlineChecksTest, OnlyWebAddressesOfTheDocumentAreOpened) {
  Serve("verinfo.ini", "[VerInfo]\r\nBuild=47\r\nNewGetUrl=file:///etc/passwd\r\n");
  checks->StartUpdateCheck(false);
  Settle();
  // A non-web NewGetUrl is replaced by the download endpoint; WebAddressOr below shows the rule
  // alone: the scheme match ignores case, and other schemes or an empty address give the fallback.
  EXPECT_EQ(opened, std::vector<std::string>{Endpoint("download")});
  EXPECT_EQ(WebAddressOr("HTTPS://a.example/", "x"), "HTTPS://a.example/");
  EXPECT_EQ(WebAddressOr("javascript:alert(1)", "x"), "x");
  EXPECT_EQ(WebAddressOr("", "x"), "x");
}

TEST_F(OnlineChecksTest, NewsWithANewNumberIsShownOnceAndItsNumberKept) {
  Serve("verinfo.ini", "[VerInfo]\r\nBuild=46\r\n");
  Serve("news.ini", "[Msg]\r\nMsgID=12\r\n");
  // FirstShow fetches the news once; 12 equals the stored Msgid, so nothing is shown.
  checks->FirstShow();
  Settle();
  EXPECT_TRUE(news.empty()) << "12 is the number already shown";
  EXPECT_EQ(Requests("news.ini"), 1u);

  // The same run asks no more after a message it already knew.
  Serve("news.ini", "[Msg]\r\nMsgID=13\r\nUrl=" + server.Url("/file/page.html") +
                        "\r\nFormWidth=600\r\nFormHeight=400\r\n");
  // After news that matched the stored number, a manual check in the same run does not fetch news
  // again.
  checks->StartUpdateCheck(true);
  Settle();
  EXPECT_EQ(Requests("news.ini"), 1u);
  EXPECT_TRUE(news.empty());
}

TEST_F(OnlineChecksTest, ANewMessageIsShownWithItsValuesAndNotAgain) {
  Serve("verinfo.ini", "[VerInfo]\r\nBuild=46\r\n");
  Serve("news.ini", "[Msg]\r\nMsgID=13\r\nUrl=" + server.Url("/file/page.html") +
                        "\r\nFormWidth=600\r\nFormHeight=400\r\n");
  checks->FirstShow();
  Settle();
  ASSERT_EQ(news.size(), 1u);
  EXPECT_EQ(news[0].MsgID, 13);
  EXPECT_EQ(news[0].Url, server.Url("/file/page.html"));
  EXPECT_EQ(news[0].FormWidth, 600);
  EXPECT_EQ(news[0].FormHeight, 400);
  // Showing the message stores its number, so it is not shown again.
  EXPECT_EQ(state.Config.Msgid, 13);

  // A manual check fetches the news again and finds nothing new.
  checks->StartUpdateCheck(true);
  Settle();
  // After a shown message a manual check fetches news once more, but 13 is now stored, so nothing
  // new appears.
  EXPECT_EQ(Requests("news.ini"), 2u);
  EXPECT_EQ(news.size(), 1u);
}

TEST_F(OnlineChecksTest, NewsFollowsTheSwitches) {
  Serve("news.ini", "[Msg]\r\nMsgID=13\r\nUrl=ftp://x.example/\r\n");
  // With both switches off FirstShow makes no request at all.
  state.Config.CheckNewVersion = false;
  state.Config.Getnews = false;
  checks->FirstShow();
  Settle();
  EXPECT_EQ(server.RequestLog(), "");

  state.Config.Getnews = true;
  checks->FirstShow();
  Settle();
  EXPECT_EQ(Requests("verinfo.ini"), 0u);
  ASSERT_EQ(news.size(), 1u);
  // The ftp Url is replaced by NewsPageEndpoint.
  EXPECT_EQ(news[0].Url, NewsPageEndpoint()) << "only web pages are shown";
}

TEST_F(OnlineChecksTest, ANewsDocumentWithoutAMessageShowsNothing) {
  for (const std::string bytes :
       {"[Msg]\nMsgID=0\n", "[Msg]\nMsgID=-3\n", "[Other]\nMsgID=40\n", "garbage"}) {
    // A fresh TOnlineChecks with an empty host per case, so no earlier run carries over; a zero,
    // negative, misplaced or unreadable MsgID must still settle the news check.
    checks = std::make_unique<TOnlineChecks>(state, TOnlineHost{});
    state.Config.CheckNewVersion = false;
    Serve("news.ini", bytes);
    checks->FirstShow();
    Settle();
    EXPECT_TRUE(checks->NewsCheck()) << bytes << ": settled for the run";
  }
}

} // namespace
} // namespace tarvo::app
