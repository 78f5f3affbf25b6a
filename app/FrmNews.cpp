/*
 * Shows a newsletter popup. ShowNews sizes the dialog from the news info; PrepareNews builds it
 * below the work area and starts an HTTP fetch; pageLoaded either discards the dialog, when the
 * fetch failed or the page has no body, or shows it and starts Timer1. Timer1 slides the popup up
 * until it rests at the bottom of the work area. Timer2 then waits RestMs, switches to the fade
 * interval and lowers the alpha until the form closes. TNewsView draws the page as rich text and
 * passes clicked links that pass openable to OpenLink.
 */
#include "app/FrmNews.h"

#include "Controls/DDUI/DDUIImage.h"
#include "app/OnlineChecks.h"
#include "i18n/Language.h"
#include "platform/RichText.h"

#include <cmath>

namespace tarvo::app {

using namespace ddui;

namespace {

// Used when the news gives no size of its own.
constexpr int kDesignWidth = 492, kDesignHeight = 266;
// The form is this many pixels larger than its visible face on every side.
constexpr int kShadow = 8;
// The slide moves 20 px every 50 ms. The fade takes 10 alpha every 33 ms, so 255 falls to 5 in 25
// ticks.
constexpr int kSlideMs = 50, kSlideStep = 20, kFadeMs = 33, kFadeStep = 10;

bool openable(const std::string &url) {
  // Accepted when WebAddressOr returns the link unchanged, or when it starts with "mailto:" in any
  // letter case.
  return WebAddressOr(url, "") == url || toLowerAscii(url.substr(0, 7)) == "mailto:";
}

} // namespace

// The page, drawn at the surface's density; a click on a link opens it in the browser.
class TNewsView : public TDduiGraphicControl {
public:
  TNewsView(TDduiControl *parent, std::function<void(const std::string &)> open)
      : TDduiGraphicControl(parent), open_(std::move(open)) {
    RepaintOnStateChange = false;
  }
  platform::RichTextPage Page;

  void DrawTo(TDduiSurface &surface) override {
    const double scale = surface.Scale;
    // Render returns one ARGB word per device pixel, so a 490 px width at scale 1.5 gives rows of
    // 735.
    const std::vector<std::uint32_t> argb = Page.Render(Width(), Height(), scale);
    const int w = int(std::lround(Width() * scale)), h = int(std::lround(Height() * scale));
    std::vector<std::uint8_t> rgba(argb.size() * 4);
    // Repacks each 0xAARRGGBB word into R, G, B, A bytes for the PNG.
    for (std::size_t i = 0; i < argb.size(); ++i) {
      rgba[i * 4] = std::uint8_t(argb[i] >> 16);
      rgba[i * 4 + 1] = std::uint8_t(argb[i] >> 8);
      rgba[i * 4 + 2] = std::uint8_t(argb[i]);
      rgba[i * 4 + 3] = std::uint8_t(argb[i] >> 24);
    }
    TPngImage picture;
    picture.Assign(w, h, TPngColorType::ctRGBAlpha, std::move(rgba));
    picture.SetScale(scale);
    DrawPngAt(picture, surface, CachedRect());
  }
  void MouseMove(TShiftState shift, int x, int y) override {
    TDduiGraphicControl::MouseMove(shift, x, y);
    // The hand cursor shows only over a link.
    TopLayer()->SetCursorShape(Page.LinkAt(Width(), {x, y}).empty() ? platform::CursorShape::Arrow
                                                                    : platform::CursorShape::Hand);
  }
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override {
    TDduiGraphicControl::MouseUp(button, shift, x, y);
    const std::string link = Page.LinkAt(Width(), {x, y});
    // A link opens only when it is non-empty, passes openable and a callback was given.
    if (!link.empty() && openable(link) && open_)
      open_(link);
  }

private:
  std::function<void(const std::string &)> open_;
};

Tfrmnew::Tfrmnew(std::string skinDir)
    : OpenLink([](const std::string &url) { platform::openUrl(url); }),
      skinDir_(std::move(skinDir)), Timer1([this] { Timer1Timer(); }),
      Timer2([this] { Timer2Timer(); }) {}

Tfrmnew::~Tfrmnew() = default;

TDDUIForm *Tfrmnew::Form() const {
  return dialog_ ? &dialog_->Form() : nullptr;
}

TRect Tfrmnew::FaceRect() const {
  const TDDUIForm *form = Form();
  if (!form)
    return {};
  // The popup's face, without its shadow, in screen coordinates; empty when there is no dialog.
  return {form->Left() + kShadow, form->Top() + kShadow, form->Left() + form->Width() - kShadow,
          form->Top() + form->Height() - kShadow};
}

TRect Tfrmnew::PageRect() const {
  if (!wb1)
    return {};
  const TRect r = wb1->CachedRect();
  const TDDUIForm *form = Form();
  // Form() is not checked here: wb1 is non-null only while the dialog exists, since pageLoaded
  // clears both together.
  return {form->Left() + r.left, form->Top() + r.top, form->Left() + r.right,
          form->Top() + r.bottom};
}

void Tfrmnew::ShowNews(const NewsInfo &news, std::function<void()> shown) {
  // Stops any slide or fade still running from a previous newsletter before the dialog is
  // replaced.
  Timer1.stop();
  Timer2.stop();
  shown_ = std::move(shown);
  const bool sized = news.FormWidth > 0 && news.FormHeight > 0;
  // News sized 400×200 gives a 402×226 dialog, and the view inside it measures 400×199.
  width_ = sized ? news.FormWidth + 2 : kDesignWidth;
  height_ = sized ? news.FormHeight + 26 : kDesignHeight;
  PrepareNews(news.Url);
}

void Tfrmnew::PrepareNews(const std::string &url) {
  // Making a new dialog destroys the previous one and its view.
  dialog_ = std::make_unique<TDialog>(skinDir_, width_, height_, nullptr);
  dialog_->Form().KeepInWorkArea = false; // it slides in from below the screen
  dialog_->SetTitle(i18n::Translate("Message", "Newsletter", "Newsletter"));
  dialog_->Form().OnClose = [this](TDDUIForm *) {
    Timer1.stop();
    Timer2.stop();
  };
  wb1 = new TNewsView(dialog_->Client(), [this](const std::string &link) {
    if (OpenLink)
      OpenLink(link);
  });
  wb1->SetBounds(1, 26, width_ - 2, height_ - 27);
  const platform::Rect area = platform::workArea();
  // The face starts 10 px from the right of the work area and wholly below it, ready to slide up.
  placeFace(area.right - width_ - 10, area.bottom + height_);
  // Resets the opacity and fade state the previous run may have changed.
  dialog_->Form().SetAlpha(255);
  fading_ = false;
  get_ = std::make_unique<platform::HttpGet>(
      url, [this](const platform::HttpResponse &r) { pageLoaded(r); }, Limits);
}

void Tfrmnew::placeFace(int left, int top) {
  TDDUIForm &form = dialog_->Form();
  // placeFace takes the face's corner; the form reaches the shadow width further out.
  form.SetBounds(left - kShadow, top - kShadow, form.Width(), form.Height());
}

void Tfrmnew::pageLoaded(const platform::HttpResponse &response) {
  get_.reset();
  if (response.Outcome == platform::HttpOutcome::Ok)
    wb1->Page.SetHtml(response.Body);
  // A failed or empty page destroys the dialog unseen, and shown_ is never called.
  if (response.Outcome != platform::HttpOutcome::Ok || !wb1->Page.HasBody()) {
    dialog_.reset();
    wb1 = nullptr;
    return;
  }
  dialog_->Form().Show();
  Timer1.start(kSlideMs);
  if (shown_)
    shown_();
}

void Tfrmnew::Timer1Timer() {
  const platform::Rect area = platform::workArea();
  const int resting = area.bottom - height_;
  // With the work area's bottom at 1040 and a height of 266, the face rests at 774; each tick
  // lifts it 20 px, clamped there.
  const int top = std::max(FaceRect().top - kSlideStep, resting);
  placeFace(FaceRect().left, top);
  if (top > resting)
    return;
  Timer1.stop();
  // Once at rest, Timer2 first waits RestMs.
  Timer2.start(RestMs);
}

void Tfrmnew::Timer2Timer() {
  TDDUIForm &form = dialog_->Form();
  // The first Timer2 tick ends the rest and restarts the timer at the fade interval; that same
  // tick already fades one step.
  if (!fading_) {
    fading_ = true;
    Timer2.start(kFadeMs);
  }
  form.SetAlpha(std::max(0, form.Alpha() - kFadeStep));
  // Fading stops at an alpha of 5 or less.
  if (form.Alpha() > 5)
    return;
  Timer2.stop();
  // Closing runs OnClose, which stops both timers again.
  form.Close();
}

} // namespace tarvo::app
