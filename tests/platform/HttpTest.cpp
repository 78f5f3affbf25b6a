// The HTTP GET against the fixture server on 127.0.0.1.
#include "platform/Http.h"
#include "platform/Application.h"
#include "tests/support/HttpServer.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>

namespace tarvo::platform {
namespace {

// Members are built in declaration order, so the temporary directory exists before the fixture
// server is given its path; each test gets its own directory and server.
class HttpTest : public ::testing::Test {
protected:
  test::TempDir dir;
  test::HttpServer server{dir.path().string()};

  // An assertion failing in SetUp skips the test body, so no case runs against a server that
  // failed to start.
  void SetUp() override { ASSERT_TRUE(server.Running()); }

  // Runs the event loop until the fetch answers; the fetch's own time limit ends every case.
  HttpResponse Fetch(const std::string &url, HttpLimits limits = {}) {
    // Fetch dereferences this after exec returns, which relies on the handler having filled it
    // before it ended the loop.
    std::optional<HttpResponse> answer;
    ModalLoop loop;
    // The handler stores the response and then ends the loop; the HttpGet lives on the stack until
    // Fetch returns, so it outlasts the loop that drives it.
    HttpGet get(
        url,
        [&](const HttpResponse &r) {
          answer = r;
          loop.exit(0);
        },
        limits);
    loop.exec();
    return *answer;
  }
};

TEST_F(HttpTest, ReturnsTheDocumentByteForByte) {
  // The length is passed explicitly because the literal holds zero bytes; without it the string
  // would end at the first of them.
  const std::string bytes("\xFF\xFE[\0V\0]\0\r\0\n\0\x81\x00\xC3", 15);
  dir.write("doc.ini", bytes);
  const HttpResponse r = Fetch(server.Url("/file/doc.ini"));
  EXPECT_EQ(r.Outcome, HttpOutcome::Ok);
  EXPECT_EQ(r.Status, 200);
  EXPECT_EQ(r.Body, bytes);
}

TEST_F(HttpTest, SendsAPlainGetWithTheCharsetHeaderAndNoCacheValidators) {
  const HttpResponse r = Fetch(server.Url("/echo"));
  ASSERT_EQ(r.Outcome, HttpOutcome::Ok);
  // rfind from position 0 only matches at the very start, so this checks that the echoed request
  // begins with the request line.
  EXPECT_EQ(r.Body.rfind("GET /echo HTTP/1.1\r\n", 0), 0u) << r.Body;
  EXPECT_NE(r.Body.find("Accept-Charset: utf-8\n"), std::string::npos) << r.Body;
  // No header starting with "If-" may appear, so the request carries no conditional validators.
  EXPECT_EQ(r.Body.find("If-"), std::string::npos) << r.Body;
}

TEST_F(HttpTest, AlwaysAsksTheServerEvenWhenTheAnswerMayBeCached) {
  const HttpResponse first = Fetch(server.Url("/count"));
  const HttpResponse second = Fetch(server.Url("/count"));
  ASSERT_EQ(first.Outcome, HttpOutcome::Ok);
  ASSERT_EQ(second.Outcome, HttpOutcome::Ok);
  // The bodies differ only if the second request reached the server.
  EXPECT_NE(first.Body, second.Body);
}

// The limits sit between passing and failing cases: "/big/1048577" fails while "/big/1048576" in
// the next test succeeds, and "/redirect/6" fails where "/redirect/5" succeeds. Failures after a
// response keep that status, such as 200 for too large and 302 for a redirect chain, but always
// drop the body.
TEST_F(HttpTest, EndsEveryBadAnswerWithItsOutcomeAndNoBody) {
  struct Case {
    std::string path;
    HttpOutcome outcome;
    int status;
  } cases[] = {
      {"/status/404", HttpOutcome::HttpError, 404},
      {"/status/500", HttpOutcome::HttpError, 500},
      {"/file/missing.ini", HttpOutcome::HttpError, 404},
      {"/big/5242880", HttpOutcome::TooLarge, 200},
      {"/stream/5242880", HttpOutcome::TooLarge, 200},
      {"/big/1048577", HttpOutcome::TooLarge, 200},
      {"/loop", HttpOutcome::TooManyRedirects, 302},
      {"/redirect/6", HttpOutcome::TooManyRedirects, 302},
      {"/goto?ftp://127.0.0.1/verinfo.ini", HttpOutcome::RefusedRedirect, 302},
      {"/goto?file:///etc/passwd", HttpOutcome::RefusedRedirect, 302},
  };
  for (const Case &c : cases) {
    const HttpResponse r = Fetch(server.Url(c.path));
    EXPECT_EQ(r.Outcome, c.outcome) << c.path;
    EXPECT_EQ(r.Status, c.status) << c.path;
    EXPECT_TRUE(r.Body.empty()) << c.path;
  }
}

TEST_F(HttpTest, TakesDocumentsUpToTheLimitAndFiveRedirects) {
  const HttpResponse megabyte = Fetch(server.Url("/big/1048576"));
  EXPECT_EQ(megabyte.Outcome, HttpOutcome::Ok);
  EXPECT_EQ(megabyte.Body.size(), 1048576u);
  const HttpResponse redirected = Fetch(server.Url("/redirect/5"));
  EXPECT_EQ(redirected.Outcome, HttpOutcome::Ok);
  EXPECT_EQ(redirected.Body, "arrived");
  dir.write("doc.ini", "relative");
  // The relative target of the redirect is resolved against the fixture server's address.
  const HttpResponse relative = Fetch(server.Url("/goto?/file/doc.ini"));
  EXPECT_EQ(relative.Outcome, HttpOutcome::Ok);
  EXPECT_EQ(relative.Body, "relative");
}

TEST_F(HttpTest, AServerThatNeverAnswersEndsAtTheTimeLimit) {
  HttpLimits limits;
  limits.TimeoutMs = 300;
  // With a 300 ms limit the hanging path ends as TimedOut, and the status stays 0 because no
  // response line arrived.
  const HttpResponse r = Fetch(server.Url("/hang"), limits);
  EXPECT_EQ(r.Outcome, HttpOutcome::TimedOut);
  EXPECT_EQ(r.Status, 0);
}

TEST_F(HttpTest, NoServerOrNoWebAddressFails) {
  for (const std::string url : {"http://127.0.0.1:1/verinfo.ini", "ftp://127.0.0.1/verinfo.ini",
                                "file:///etc/passwd", "not an address", ""}) {
    // Each address fails before any response, whether nothing listens on port 1, the scheme is not
    // a web one, or the text is no address at all.
    const HttpResponse r = Fetch(url);
    EXPECT_EQ(r.Outcome, HttpOutcome::Failed) << url;
    EXPECT_TRUE(r.Body.empty()) << url;
  }
}

TEST_F(HttpTest, DestroyingAFetchCancelsItAndItsHandlerNeverRuns) {
  bool called = false;
  auto hanging =
      std::make_unique<HttpGet>(server.Url("/hang"), [&](const HttpResponse &) { called = true; });
  // A complete fetch afterwards turns the event loop past anything the first could have sent.
  dir.write("doc.ini", "[VerInfo]\r\nBuild=1\r\n");
  ASSERT_EQ(Fetch(server.Url("/file/doc.ini")).Outcome, HttpOutcome::Ok);
  // Destroying the hanging fetch while its request is still open must cancel it, and the Fetch
  // after it gives any late delivery a chance to show up.
  hanging.reset();
  ASSERT_EQ(Fetch(server.Url("/file/doc.ini")).Outcome, HttpOutcome::Ok);
  EXPECT_FALSE(called);
}

TEST_F(HttpTest, AHandlerMayDestroyItsOwnFetch) {
  dir.write("doc.ini", "x");
  std::unique_ptr<HttpGet> get;
  ModalLoop loop;
  std::string body;
  get = std::make_unique<HttpGet>(server.Url("/file/doc.ini"), [&](const HttpResponse &r) {
    body = r.Body;
    // The handler destroys the HttpGet that is calling it, then exits the loop; the test passes
    // only if nothing touches the destroyed object afterwards.
    get.reset();
    loop.exit(0);
  });
  loop.exec();
  EXPECT_EQ(body, "x");
  EXPECT_EQ(get, nullptr);
}

} // namespace
} // namespace tarvo::platform
