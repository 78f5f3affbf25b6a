/*
 * Tests for the skinned top-level form: a nine-piece skin stretched to the window size, the close
 * button placed from the right edge, the window region (rounded, cut by a kill colour, or one full
 * rectangle when maximised), a separate shadow window that tracks the form, and a fade-in that
 * shows the shadow only once it finishes. ConfigureNews sets the shared frame properties, then the
 * skin, caption and bounds. Each test changes a few properties before Show and then reads the
 * results back from the form.
 */
#include "Controls/DDUI/TarvoForm.h"
#include "PngFixtures.h"

#include "platform/Application.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace tarvo::ddui;
using namespace tarvo::ddui::test;

namespace {

// 100 x 100, split 40, 40, 80, 80: each ninth has its own red value.
TPngImage NewsSkin() {
  // The red value tells which of the nine pieces lands on a form pixel: ten times the row-major
  // piece index plus ten, so column 2 of row 0 gives 10 * 2 + 10 = 30.
  return MakePng(100, 100, [](int x, int y) {
    const int col = x < 40 ? 0 : x < 80 ? 1 : 2, row = y < 40 ? 0 : y < 80 ? 1 : 2;
    return Rgba{std::uint8_t(10 * (row * 3 + col) + 10), 0, 0, 255};
  });
}

int RedAt(const TTarvoForm &form, int x, int y) {
  // Pixel packs red in bits 16 to 23 of the 32-bit word.
  return int((form.Surface().Pixel(x, y) >> 16) & 0xFF);
}

// The news window's frame.
void ConfigureNews(TTarvoForm &form) {
  form.AlphaAnimationEffect = false;
  form.Exborder = false;
  form.SetFormBtns(0);
  form.SupportReSize = false;
  form.CanMove = true;
  form.CaptionHeight = 30;
  // The split lines are the same as NewsSkin's, so each stretched piece carries a single red
  // value.
  form.FormSplit = {40, 40, 80, 80};
  form.ImgBtnSingleClose = MakePng(60, 20, [](int, int) { return Rgba{0, 0, 255, 255}; });
  form.SetImgForm(NewsSkin());
  form.SetCaption("News");
  form.SetBounds(50, 50, 400, 300);
}

} // namespace

TEST(TarvoForm, RefusesAParent) {
  TTarvoForm form;
  TDDUIForm other;
  try {
    form.SetParent(&other);
    FAIL() << "no error";
  } catch (const std::logic_error &e) {
    // The message is compared exactly, so its wording is part of the contract.
    EXPECT_STREQ(e.what(), "TarvoForm requires a FORM as parent!");
  }
}

TEST(TarvoForm, NewsFrameStretchesTheSkinAndPlacesTheCloseButton) {
  TTarvoForm form;
  ConfigureNews(form);
  form.Show();
  EXPECT_EQ(form.Width(), 400);
  // Corners at the corners, the other pieces stretched between them.
  EXPECT_EQ(RedAt(form, 0, 0), 10);
  EXPECT_EQ(RedAt(form, 399, 0), 30);
  // x = 200 lies between the 40-pixel left corner and the right corner, which starts at 400 - (100
  // - 80) = 380, so it shows the stretched top-middle piece.
  EXPECT_EQ(RedAt(form, 200, 0), 20);
  EXPECT_EQ(RedAt(form, 200, 150), 50);
  // The bottom-right pixel comes from the bottom-right piece, row 2 and column 2: 10 * 8 + 10 =
  // 90.
  EXPECT_EQ(RedAt(form, 399, 299), 90);
  EXPECT_EQ(RedAt(form, 0, 279), 40); // the bottom pieces start at 300 + 80 - 100
  EXPECT_EQ(RedAt(form, 0, 280), 70);
  TDFButton *close = form.Button("BtnClose");
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->BoundsRect(), (TRect{376, 0, 396, 20})); // right edge at W + 0 - 4
  EXPECT_EQ(form.CaptionRect(), (TRect{0, 0, 400, 30}));
  EXPECT_TRUE(form.Region().empty()) << "no shadow window and no kill colour: unshaped";
  EXPECT_FALSE(form.ShadowVisible());
}

TEST(TarvoForm, RoundedRegionAndFullRectangleWhenMaximised) {
  TTarvoForm form;
  ConfigureNews(form);
  form.Exborder = true;
  form.Show();
  const auto &region = form.Region();
  // With Exborder the region holds one rectangle per row, 300 in all. The first and last rows are
  // inset by the same amount on both sides for the rounded corners, and a middle row spans the
  // full width.
  ASSERT_EQ(region.size(), 300u);
  EXPECT_GT(region.front().left, 0);
  EXPECT_EQ(region.front().right, 400 - region.front().left);
  EXPECT_EQ(region[150], (TRect{0, 150, 400, 151}));
  EXPECT_EQ(region.back().left, region.front().left);
  form.Maximize();
  // Maximising drops the rounding and leaves a single rectangle over the whole form.
  ASSERT_EQ(form.Region().size(), 1u);
  EXPECT_EQ(form.Region()[0], (TRect{0, 0, form.Width(), form.Height()}));
}

TEST(TarvoForm, KillColourCutsItsPixelsOutOfTheRegion) {
  TTarvoForm form;
  ConfigureNews(form);
  // An empty split leaves the skin unstretched, and a form that cannot be resized takes the skin's
  // own size.
  form.FormSplit = {};
  // A skin whose left column is the kill colour: each row keeps x = 1..9 only.
  form.SetImgForm(MakePng(10, 4, [](int x, int) {
    return x == 0 ? Rgba{255, 0, 255, 255} : Rgba{1, 2, 3, 255};
  }));
  // Only column 0 has the kill colour, so every one of the 4 rows loses x = 0 and keeps x = 1 to
  // 9.
  form.FormKillColor = RGBColor(255, 0, 255);
  form.Show();
  EXPECT_EQ(form.Width(), 10) << "an unsplit skin on a fixed window gives its size";
  const std::vector<TRect> expected{{1, 0, 10, 1}, {1, 1, 10, 2}, {1, 2, 10, 3}, {1, 3, 10, 4}};
  EXPECT_EQ(form.Region(), expected);
}

TEST(TarvoForm, ShadowWindowSurroundsTheFormAndFollowsIt) {
  TTarvoForm form;
  ConfigureNews(form);
  form.Exborder = true;
  form.ShadowWidth = 16;
  form.ImgBorder = MakePng(48, 48, [](int, int) { return Rgba{0, 0, 0, 40}; });
  form.BoderSplit = {16, 16, 32, 32};
  form.Show();
  ASSERT_TRUE(form.ShadowVisible());
  // The shadow is the form's bounds (50, 50 to 450, 350) grown by ShadowWidth 16 on each side: 34,
  // 34 to 466, 366.
  EXPECT_EQ(form.ShadowBounds(), (TRect{34, 34, 466, 366}));
  form.SetBounds(100, 80, 400, 300);
  // After the move to 100, 80 the shadow follows with the same 16-pixel margin: 84, 64 to 516,
  // 396.
  EXPECT_EQ(form.ShadowBounds(), (TRect{84, 64, 516, 396}));
  form.Hide();
  EXPECT_FALSE(form.ShadowVisible());
}

TEST(TarvoForm, FadesInThenShowsTheShadow) {
  TTarvoForm form;
  ConfigureNews(form);
  form.Exborder = true;
  form.AlphaAnimationEffect = true;
  form.ImgBorder = MakePng(48, 48, [](int, int) { return Rgba{0, 0, 0, 40}; });
  form.BoderSplit = {16, 16, 32, 32};
  form.Show();
  // Right after Show the fade starts at alpha 0, and the shadow stays hidden until the fade ends.
  EXPECT_EQ(form.FadeAlpha(), 0);
  EXPECT_FALSE(form.ShadowVisible());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  // The fade advances only through the event loop, so the test pumps events with a 3-second cap
  // instead of blocking.
  while (form.FadeAlpha() < 255 && std::chrono::steady_clock::now() < deadline) {
    tarvo::platform::Application::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(form.FadeAlpha(), 255);
  EXPECT_TRUE(form.ShadowVisible());
}
