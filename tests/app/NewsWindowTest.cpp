// The news window over pages served by the fixture server, on Qt's offscreen platform.
#include "app/FrmNews.h"
#include "platform/Application.h"
#include "platform/SyntheticInput.h"
#include "tests/support/HttpServer.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace tarvo::app {
namespace {

// Drives the news popup end to end: each test writes an HTML page into a temporary folder served
// over HTTP, shows it through Show, and then inspects the window's geometry, its slide and fade,
// or the links it hands out. The fixture replaces the window's link opener with a recorder and
// limits each fetch to two seconds. Show returns after the shown callback fired or once the window
// has no form, which is how a refused page is told apart from a displayed one.
class NewsWindowTest : public ::testing::Test {
protected:
  tarvo::test::TempDir dir;
  // The server is built from dir's path, so dir must stay declared above it and be constructed
  // first.
  tarvo::test::HttpServer server{dir.path().string()};
  Tfrmnew news{TARVO_APP_DIR "/skins"};
  std::vector<std::string> links;
  int shown = 0;

  void SetUp() override {
    ASSERT_TRUE(server.Running());
    // Links clicked in the page are collected here instead of being opened, so the click test can
    // compare them.
    news.OpenLink = [this](const std::string &url) { links.push_back(url); };
    news.Limits.TimeoutMs = 2000;
  }

  // Shows the page and serves the window until it has appeared (or the page was refused).
  void Show(const std::string &path, int width = 0, int height = 0) {
    NewsInfo info;
    info.MsgID = 13;
    info.Url = server.Url(path);
    info.FormWidth = width;
    info.FormHeight = height;
    // The callback counts appearances; shown stays 0 for a page the window refuses.
    news.ShowNews(info, [this] { ++shown; });
    // Waits on either outcome: a refused page leaves Form() null and never calls the callback, so
    // waiting on shown alone would not finish.
    platform::Application::processEventsUntil(
        [this] { return shown > 0 || news.Form() == nullptr; });
  }
};

// Shared page with a style, a script and a link that starts the second paragraph, which the click
// test searches for.
const char *const kPage = "<html><head><style>p { color: #1d3b5e }</style>"
                          "<script>document.write('not run')</script></head>"
                          "<body><p>Version 2 is out.</p>"
                          "<p><a href=\"https://news.example/v2\">Read more</a></p></body></html>";

TEST_F(NewsWindowTest, ARequestedSizeGivesThePageAreaPlusTheFrame) {
  dir.write("page.html", kPage);
  Show("/file/page.html", 600, 400);
  ASSERT_EQ(shown, 1);
  // A requested 600x400 gives a face of 602x426, while the page area keeps the width and gets 399
  // of the height.
  const ddui::TRect face = news.FaceRect();
  EXPECT_EQ(face.width(), 602);
  EXPECT_EQ(face.height(), 426);
  EXPECT_EQ(news.PageRect().width(), 600);
  EXPECT_EQ(news.PageRect().height(), 399);
}

TEST_F(NewsWindowTest, WithoutASizeTheDesignSizeStays) {
  dir.write("page.html", kPage);
  // A height of 0 counts as no requested size even with a width set, so the face keeps its design
  // size of 492x266.
  Show("/file/page.html", 600, 0);
  ASSERT_EQ(shown, 1);
  EXPECT_EQ(news.FaceRect().width(), 492);
  EXPECT_EQ(news.FaceRect().height(), 266);
}

TEST_F(NewsWindowTest, APageWithoutABodyIsNeverShown) {
  dir.write("empty.html", "<html><head><title>x</title></head><body>  </body></html>");
  dir.write("script.html", "<html><body><script>alert('hi')</script></body></html>");
  for (const std::string path : {"/file/empty.html", "/file/script.html", "/status/404",
                                 "/file/missing.html", "/big/5242880"}) {
    // An empty body, a body with only a script, a 404, a missing file and the /big response must
    // each leave the window unshown and without a form.
    Show(path);
    EXPECT_EQ(shown, 0) << path;
    EXPECT_EQ(news.Form(), nullptr) << path;
  }
}

TEST_F(NewsWindowTest, SlidesUpToTheCornerRestsAndFades) {
  dir.write("page.html", kPage);
  // A short rest keeps the fade part of the test quick.
  news.RestMs = 100;
  Show("/file/page.html");
  ASSERT_EQ(shown, 1);
  const platform::Rect area = platform::workArea();
  EXPECT_GE(news.FaceRect().top, area.bottom) << "starts below the work area";
  EXPECT_TRUE(news.Sliding());
  platform::Application::processEventsUntil([this] { return !news.Sliding(); });
  EXPECT_EQ(news.FaceRect().bottom, area.bottom);
  // Rests flush with the work area's bottom and 10 pixels in from its right edge.
  EXPECT_EQ(news.FaceRect().right, area.right - 10);
  EXPECT_TRUE(news.Resting());
  std::vector<int> alphas;
  // Records each new alpha as it changes, starting from full opacity 255, until the form stops
  // showing.
  platform::Application::processEventsUntil([&] {
    if (news.Form()->Alpha() != (alphas.empty() ? 255 : alphas.back()))
      alphas.push_back(news.Form()->Alpha());
    return !news.Form()->Showing();
  });
  ASSERT_FALSE(alphas.empty());
  // Sorted when read from the back means alpha never rose during the fade; the last value recorded
  // is 5.
  EXPECT_TRUE(std::is_sorted(alphas.rbegin(), alphas.rend()));
  EXPECT_EQ(alphas.back(), 5);
}

TEST_F(NewsWindowTest, ALinkOpensInTheBrowserAndScriptsNeverRun) {
  dir.write("page.html", kPage);
  Show("/file/page.html");
  ASSERT_EQ(shown, 1);
  ddui::TDDUIForm &form = *news.Form();
  const ddui::TRect page = news.PageRect();
  // "Read more" starts the second paragraph: find it from the page's own layout.
  bool clicked = false;
  // Hovers down the page's left side in 2-pixel steps over 80 pixels until the cursor turns into a
  // hand over the link, so exact text layout does not matter.
  for (int y = 0; y < 80 && !clicked; y += 2) {
    // Page coordinates become form-relative by subtracting the form's position; x lies 12 pixels
    // into the page.
    const platform::Point p{page.left - form.Left() + 12, page.top - form.Top() + y};
    platform::sendMouseMove(form.Window(), p);
    if (form.CurrentCursor() != platform::CursorShape::Hand)
      continue;
    platform::sendMousePress(form.Window(), p);
    platform::sendMouseRelease(form.Window(), p);
    clicked = true;
  }
  ASSERT_TRUE(clicked);
  EXPECT_EQ(links, std::vector<std::string>{"https://news.example/v2"});
}

} // namespace
} // namespace tarvo::app
